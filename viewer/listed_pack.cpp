#include "viewer/listed_pack.h"

#include <algorithm>
#include <filesystem>

#include "packs/formats.h"
#include "packs/fused.h"
#include "packs/limits.h"
#include "packs/manifest.h"
#include "packs/names.h"
#include "packs/stored_zip.h"

namespace tolka {
namespace {

constexpr char CAPTION_PREFIX[] = "tolka :: ";
constexpr char CREDITS_MARGIN[] = "                           ";  // 27 spaces, as the title line's
// The upper scroller's text is a line, not a document.
constexpr size_t CREDITS_MAX_CHARS = 4096;

std::unique_ptr<ListedPack>& current() {
    static std::unique_ptr<ListedPack> pack;
    return pack;
}

// Lines joined by single spaces, runs of blanks and control bytes made one
// space, cut at CREDITS_MAX_CHARS.
std::string one_line(const std::vector<uint8_t>& bytes) {
    std::string line;
    for (const uint8_t byte : bytes) {
        if (line.size() >= CREDITS_MAX_CHARS) break;
        if (byte == 0x1A) break;  // DOS end of file: a SAUCE record may follow
        const bool blank = byte < 0x20 || byte == ' ';
        if (blank) {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += static_cast<char>(byte);
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string pack_description(const Pack& pack) {
    for (const std::string& name : pack.art) {
        if (!equal_ignoring_case(name, "file_id.diz")) continue;
        const EntryBytes diz = pack.read(name, PACK_ART_MAX_BYTES);
        if (diz.ok()) return one_line(diz.bytes);
    }
    return pack.name + " : " + std::to_string(pack.art.size()) + " art files, " +
           std::to_string(pack.songs.size()) + " songs";
}

void apply_manifest(ListedPack& listed, const Manifest& manifest) {
    if (!manifest.title.empty()) listed.caption = CAPTION_PREFIX + manifest.title;
    if (!manifest.art.empty()) listed.art = manifest.art;
    if (!manifest.playlist.empty()) listed.songs = manifest.playlist;
    listed.bonus = manifest.bonus;
    if (!manifest.credits.empty()) listed.credits = manifest.credits;
    if (manifest.profile) listed.tracker = *manifest.profile == PlaybackProfile::tracker;
}

int32_t index_of(const std::vector<std::string>& names, const std::string& wanted) {
    const auto found = std::find(names.begin(), names.end(), wanted);
    return found == names.end() ? 0 : static_cast<int32_t>(found - names.begin());
}

}  // namespace

ListedOpening listed_from(std::unique_ptr<Pack> pack) {
    ListedOpening opening;
    opening.notes = pack->notes;
    auto listed = std::make_unique<ListedPack>();
    listed->art = pack->art;
    listed->songs = pack->songs;
    listed->caption = CAPTION_PREFIX + pack->name;
    listed->credits = pack_description(*pack);
    const ManifestReading manifest = read_manifest(*pack);
    if (manifest.manifest) apply_manifest(*listed, *manifest.manifest);
    if (!manifest.error.empty()) opening.notes.push_back(manifest.error);
    // The scroller draws bytes in a code page 437 font.
    listed->credits = CREDITS_MARGIN + text_to_cp437(listed->credits) + CREDITS_MARGIN;
    listed->pack = std::move(pack);
    opening.pack = std::move(listed);
    return opening;
}

ListedOpening open_listed_pack(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const bool single_file =
        fs::is_regular_file(path, error) && entry_kind(path) != EntryKind::other;
    const fs::path folder = fs::absolute(path, error).parent_path();
    PackOpening opened = open_pack(single_file ? folder.string() : path);
    if (!opened.pack) return ListedOpening{nullptr, opened.error, {}};
    ListedOpening opening = listed_from(std::move(opened.pack));
    if (single_file) {
        const std::string name = name_to_utf8(fs::path(path).filename().string());
        opening.pack->start_art = index_of(opening.pack->art, name);
        opening.pack->start_song = index_of(opening.pack->songs, name);
    }
    return opening;
}

ListedOpening open_dropped_pack(const std::vector<std::string>& paths) {
    if (paths.size() == 1) return open_listed_pack(paths.front());
    PackOpening opened = open_pack_files(paths);
    if (!opened.pack) return ListedOpening{nullptr, opened.error, {}};
    return listed_from(std::move(opened.pack));
}

ListedOpening open_fused_pack(const std::string& program_file) {
    const std::optional<FusedPack> fused = find_fused_pack(program_file);
    if (!fused) return {};
    // tolka-pack stores the entries uncompressed, so every build reads them
    // the same way, the Windows one (without libarchive) too.
    PackOpening opened = open_stored_zip(program_file, fused->offset, fused->size,
                                         pack_display_name(program_file, true));
    if (!opened.pack) return ListedOpening{nullptr, opened.error, {}};
    return listed_from(std::move(opened.pack));
}

ListedPack* listed_pack() {
    return current().get();
}

void set_listed_pack(std::unique_ptr<ListedPack> pack) {
    current() = std::move(pack);
}

}  // namespace tolka
