// A pack that is a folder: its files in every sub-folder, symbolic links
// followed once each (a link back up the tree is skipped with a note).
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "packs/formats.h"
#include "packs/limits.h"
#include "packs/names.h"
#include "packs/open.h"
#include "packs/pack.h"

namespace tolka {
namespace {

namespace fs = std::filesystem;

class FolderSource final : public PackSource {
  public:
    EntryBytes read(const PackEntry& entry, uint64_t limit) const override {
        return read_file_bytes(entry.location, entry.name, limit);
    }
};

struct FolderWalk {
    Pack& pack;
    std::set<fs::path> visited;  // canonical folders already listed
    uint32_t seen = 0;
    bool full = false;
};

void walk(FolderWalk& walk_state, const fs::path& folder, const std::string& prefix,
          uint32_t depth);

void enter_folder(FolderWalk& walk_state, const fs::path& folder, const std::string& name,
                  uint32_t depth) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error) return;
    if (!walk_state.visited.insert(real).second) {
        walk_state.pack.notes.push_back("skipped '" + name +
                                        "': a link to a folder already listed");
        return;
    }
    if (depth >= PACK_MAX_DEPTH) {
        walk_state.pack.notes.push_back("skipped '" + name + "': folders nested too deep");
        return;
    }
    walk(walk_state, folder, name + "/", depth + 1);
}

void walk(FolderWalk& walk_state, const fs::path& folder, const std::string& prefix,
          uint32_t depth) {
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        if (walk_state.full) return;
        if (++walk_state.seen > PACK_MAX_FILES) {
            walk_state.full = true;
            walk_state.pack.notes.push_back("more than " + std::to_string(PACK_MAX_FILES) +
                                            " files: the rest are skipped");
            return;
        }
        const fs::path path = it->path();
        const std::string name = prefix + name_to_utf8(path.filename().string());
        std::error_code status_error;
        if (fs::is_directory(path, status_error)) {
            enter_folder(walk_state, path, name, depth);
        } else if (fs::is_regular_file(path, status_error)) {
            const uintmax_t size = fs::file_size(path, status_error);
            walk_state.pack.entries.push_back(
                PackEntry{name, path.string(), 0, status_error ? 0 : uint64_t{size}});
        }
    }
}

// One of several files given together: listed under its own name, unless
// another has that name or it is neither art nor a song (an archive among
// them is not opened: one archive opens when it is given alone).
void add_given_file(FolderWalk& walk_state, const fs::path& path) {
    Pack& pack = walk_state.pack;
    const std::string name = name_to_utf8(path.filename().string());
    if (entry_kind(name) == EntryKind::other) {
        pack.notes.push_back("skipped '" + name +
                             "': neither art nor a song (an archive opens on its own)");
    } else if (pack.find(name) != nullptr) {
        pack.notes.push_back("skipped '" + name + "': another file has that name");
    } else {
        std::error_code error;
        const uintmax_t size = fs::file_size(path, error);
        pack.entries.push_back(PackEntry{name, path.string(), 0, error ? 0 : uint64_t{size}});
    }
}

}  // namespace

EntryBytes read_file_bytes(const std::string& path, const std::string& name, uint64_t limit) {
    EntryBytes result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        result.error = "cannot open '" + name + "'";
        return result;
    }
    constexpr size_t CHUNK = 64 * 1024;
    uint64_t total = 0;
    while (result.error.empty()) {
        result.bytes.resize(total + CHUNK);
        const size_t got = std::fread(result.bytes.data() + total, 1, CHUNK, file);
        total += got;
        if (total > limit) result.error = too_large(name, limit);
        if (got < CHUNK) break;
    }
    if (result.error.empty() && std::ferror(file)) result.error = "cannot read '" + name + "'";
    std::fclose(file);
    result.bytes.resize(result.error.empty() ? total : 0);
    result.bytes.shrink_to_fit();
    return result;
}

PackOpening open_pack_folder(const std::string& folder) {
    PackOpening opening;
    opening.pack = std::make_unique<Pack>();
    Pack& pack = *opening.pack;
    pack.path = folder;
    pack.name = pack_display_name(folder, false);
    pack.source = std::make_unique<FolderSource>();
    FolderWalk walk_state{pack, {}, 0, false};
    std::error_code error;
    walk_state.visited.insert(fs::canonical(folder, error));
    walk(walk_state, folder, "", 0);
    order_pack(pack);
    return opening;
}

PackOpening open_pack_files(const std::vector<std::string>& paths) {
    PackOpening opening;
    if (paths.empty()) return PackOpening{nullptr, "no files given"};
    opening.pack = std::make_unique<Pack>();
    Pack& pack = *opening.pack;
    std::error_code error;
    const fs::path first = fs::absolute(paths.front(), error).lexically_normal();
    pack.path = first.parent_path().string();
    pack.name = pack_display_name(pack.path, false);
    pack.source = std::make_unique<FolderSource>();
    FolderWalk walk_state{pack, {}, 0, false};
    for (const std::string& given : paths) {
        fs::path path = fs::path(given).lexically_normal();
        if (!path.has_filename()) path = path.parent_path();  // "folder/"
        const std::string name = name_to_utf8(path.filename().string());
        if (fs::is_directory(path, error)) {
            enter_folder(walk_state, path, name, 0);
        } else if (fs::is_regular_file(path, error)) {
            add_given_file(walk_state, path);
        } else {
            pack.notes.push_back("skipped '" + given + "': no such file or folder");
        }
    }
    order_pack(pack);
    return opening;
}

}  // namespace tolka
