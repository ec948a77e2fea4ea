// tolka-pack: one program from a pack. The viewer's own file is copied,
// the pack's art, songs and manifest appended as a zip archive, and a
// trailer after it tells the viewer where that archive starts.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "packs/formats.h"
#include "packs/fused.h"
#include "packs/limits.h"
#include "packs/manifest.h"
#include "packs/pack.h"
#include "packs/web_listing.h"
#include "platform/directory.h"

namespace {

using namespace tolka;
namespace fs = std::filesystem;

constexpr const char* PROGRAM = "tolka-pack";

constexpr char USAGE[] =
    "usage: tolka-pack [options] PACK -o NAME\n"
    "Writes one program that opens straight onto PACK (a folder or an archive):\n"
    "the viewer with the pack's art, songs and tolka.toml appended.\n"
    "  -o, --output NAME   the program to write (NAME.exe with --windows; the\n"
    "                      folder of the page with --web)\n"
    "  --linux             a Linux program (the default)\n"
    "  --windows           a Windows program, from the Windows viewer given by --viewer\n"
    "  --web               a web page: index.html, the viewer for the browser and the\n"
    "                      pack's files, for any web server\n"
    "  --viewer FILE       the viewer to start from (default: tolka beside tolka-pack;\n"
    "                      with --web the folder of the browser's page, default web/\n"
    "                      beside tolka-pack)\n"
    "  -h, --help          show this text\n"
    "  -V, --version       print the version\n";

struct PackOptions {
    std::string pack;
    std::string output;
    std::string viewer;
    bool windows = false;
    bool web = false;
};

const OptionRow<PackOptions> OPTION_TABLE[] = {
    // -o NAME: the program to write.
    {"--output", "-o", "NAME", "-o needs a program name",
     [](PackOptions& o, const char* v) { return !(o.output = v).empty(); }},
    // --linux: a Linux program (the default).
    {"--linux", nullptr, nullptr, "",
     [](PackOptions& o, const char*) { return !(o.windows = false); }},
    // --windows: a Windows program, NAME.exe.
    {"--windows", nullptr, nullptr, "",
     [](PackOptions& o, const char*) { return o.windows = true; }},
    // --web: a folder with the page, the browser's viewer and the pack.
    {"--web", nullptr, nullptr, "", [](PackOptions& o, const char*) { return o.web = true; }},
    // --viewer FILE: the viewer program the pack is appended to.
    {"--viewer", nullptr, "FILE", "--viewer needs a program file",
     [](PackOptions& o, const char* v) { return !(o.viewer = v).empty(); }},
};

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

// The entries a fused program needs: its art, its songs and its manifest.
std::vector<const PackEntry*> entries_to_fuse(const Pack& pack) {
    std::vector<const PackEntry*> chosen;
    for (const PackEntry& entry : pack.entries) {
        if (entry_kind(entry.name) != EntryKind::other || entry.name == MANIFEST_NAME) {
            chosen.push_back(&entry);
        }
    }
    return chosen;
}

uint64_t entry_limit(const std::string& name) {
    if (entry_kind(name) == EntryKind::song) return PACK_SONG_MAX_BYTES;
    if (entry_kind(name) == EntryKind::art) return PACK_ART_MAX_BYTES;
    return PACK_MANIFEST_MAX_BYTES;
}

struct Output {
    std::FILE* file;
    uint64_t written;
};

la_ssize_t write_output(archive*, void* data, const void* buffer, size_t length) {
    auto& output = *static_cast<Output*>(data);
    const size_t done = std::fwrite(buffer, 1, length, output.file);
    output.written += done;
    return done == length ? static_cast<la_ssize_t>(done) : -1;
}

bool copy_viewer(const std::string& viewer, Output& output) {
    std::FILE* in = std::fopen(viewer.c_str(), "rb");
    if (in == nullptr) return false;
    char block[64 * 1024];
    size_t got = 0;
    bool ok = true;
    while (ok && (got = std::fread(block, 1, sizeof block, in)) > 0) {
        ok = std::fwrite(block, 1, got, output.file) == got;
        output.written += got;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return ok;
}

// Appends the entries as a zip archive whose entries are stored, not
// compressed: the one form every build of the viewer reads (the Windows one
// has no decompressor); the reason on failure.
std::string append_zip(const Pack& pack, Output& output) {
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_zip_set_compression_store(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    std::string error;
    if (archive_write_open(writer, &output, nullptr, write_output, nullptr) != ARCHIVE_OK) {
        error = archive_error_string(writer);
    }
    for (const PackEntry* entry : entries_to_fuse(pack)) {
        if (!error.empty()) break;
        const EntryBytes bytes = pack.read(entry->name, entry_limit(entry->name));
        if (!bytes.ok()) {
            std::fprintf(stderr, "tolka-pack: skipped %s\n", bytes.error.c_str());
            continue;
        }
        archive_entry* header = archive_entry_new();
        archive_entry_set_pathname_utf8(header, entry->name.c_str());
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_perm(header, 0644);
        archive_entry_set_size(header, static_cast<la_int64_t>(bytes.bytes.size()));
        if (archive_write_header(writer, header) != ARCHIVE_OK ||
            archive_write_data(writer, bytes.bytes.data(), bytes.bytes.size()) < 0) {
            error = archive_error_string(writer);
        }
        archive_entry_free(header);
        std::printf("  %10zu  %s\n", bytes.bytes.size(), entry->name.c_str());
    }
    if (archive_write_close(writer) != ARCHIVE_OK && error.empty()) {
        error = archive_error_string(writer);
    }
    archive_write_free(writer);
    return error;
}

// The manifest of the pack to write; the pack's notes and a manifest's error
// are said on standard error (neither stops the writing).
ManifestReading read_pack_manifest(const Pack& pack) {
    for (const std::string& note : pack.notes) {
        std::fprintf(stderr, "tolka-pack: %s\n", note.c_str());
    }
    ManifestReading manifest = read_manifest(pack);
    if (!manifest.error.empty()) std::fprintf(stderr, "tolka-pack: %s\n", manifest.error.c_str());
    return manifest;
}

std::string default_viewer() {
    const fs::path self = program_file();
    return self.empty() ? std::string("tolka") : (self.parent_path() / "tolka").string();
}

int fuse(const PackOptions& options) {
    PackOpening opened = open_pack(options.pack);
    if (!opened.pack) return fail(opened.error);
    const ManifestReading manifest = read_pack_manifest(*opened.pack);
    const std::string viewer = options.viewer.empty() ? default_viewer() : options.viewer;
    const std::string target = options.output + (options.windows ? ".exe" : "");
    Output output{std::fopen(target.c_str(), "wb"), 0};
    if (output.file == nullptr) return fail("cannot write '" + target + "'");
    std::string error;
    if (!copy_viewer(viewer, output)) error = "cannot read the viewer '" + viewer + "'";
    const uint64_t pack_start = output.written;
    std::printf("%s: the viewer (%llu bytes) and\n", target.c_str(),
                static_cast<unsigned long long>(pack_start));
    if (error.empty()) error = append_zip(*opened.pack, output);
    if (error.empty()) {
        const std::string trailer = fused_trailer(pack_start, output.written - pack_start);
        if (std::fwrite(trailer.data(), 1, trailer.size(), output.file) != trailer.size()) {
            error = "cannot write '" + target + "'";
        }
        output.written += trailer.size();
    }
    if (std::fclose(output.file) != 0 && error.empty()) error = "cannot write '" + target + "'";
    if (!error.empty()) {
        std::remove(target.c_str());
        return fail(error);
    }
    chmod(target.c_str(), 0755);
    std::printf("%s: %llu bytes\n", target.c_str(),
                static_cast<unsigned long long>(output.written));
    return 0;
}

// The page's own files, as the browser build leaves them.
constexpr const char* PAGE_FILES[] = {"index.html", "tolka-page.js", "tolka-audio.js", "tolka.js",
                                      "tolka.wasm"};

std::string default_web_page() {
    const fs::path self = program_file();
    return self.empty() ? std::string("web") : (self.parent_path() / "web").string();
}

bool write_file(const fs::path& path, const void* bytes, size_t size) {
    std::FILE* out = std::fopen(path.string().c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

// The pack's art, songs and manifest under DIR/pack, as the page fetches
// them; the files written, for the listing.
std::vector<WebFile> write_web_pack(const Pack& pack, const fs::path& folder, std::string& error) {
    std::vector<WebFile> files;
    for (const PackEntry* entry : entries_to_fuse(pack)) {
        const EntryBytes bytes = pack.read(entry->name, entry_limit(entry->name));
        if (!bytes.ok() || entry->name.find_first_of("\r\n") != std::string::npos) {
            std::fprintf(stderr, "tolka-pack: skipped %s\n",
                         bytes.ok() ? entry->name.c_str() : bytes.error.c_str());
            continue;
        }
        const fs::path target = folder / "pack" / fs::u8path(entry->name);
        std::error_code made;
        fs::create_directories(target.parent_path(), made);
        if (made || !write_file(target, bytes.bytes.data(), bytes.bytes.size())) {
            error = "cannot write '" + target.string() + "'";
            return files;
        }
        files.push_back(WebFile{entry->name, bytes.bytes.size()});
        std::printf("  %10zu  %s\n", bytes.bytes.size(), entry->name.c_str());
    }
    return files;
}

int write_web_page(const PackOptions& options) {
    PackOpening opened = open_pack(options.pack);
    if (!opened.pack) return fail(opened.error);
    const ManifestReading manifest = read_pack_manifest(*opened.pack);
    const fs::path page = options.viewer.empty() ? default_web_page() : options.viewer;
    const fs::path folder = options.output;
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) return fail("cannot make the folder '" + folder.string() + "'");
    for (const char* name : PAGE_FILES) {
        std::error_code copied;
        fs::copy_file(page / name, folder / name, fs::copy_options::overwrite_existing, copied);
        if (copied) return fail("cannot copy the page's '" + (page / name).string() + "'");
    }
    std::printf("%s: the page and\n", folder.string().c_str());
    std::string error;
    const std::vector<WebFile> files = write_web_pack(*opened.pack, folder, error);
    if (!error.empty()) return fail(error);
    const std::string listing =
        write_web_listing(files, manifest.manifest ? &*manifest.manifest : nullptr);
    if (!write_file(folder / WEB_LISTING_NAME, listing.data(), listing.size())) {
        return fail("cannot write '" + (folder / WEB_LISTING_NAME).string() + "'");
    }
    std::printf("%s: %zu files of the pack\n", folder.string().c_str(), files.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    PackOptions options;
    const CommandLine line = read_command_line<PackOptions>(argc, argv, OPTION_TABLE, options);
    if (const auto code = answer_command_line(line, PROGRAM, USAGE)) return *code;
    if (line.operands.size() > 1)
        return argument_error(PROGRAM, "one pack at a time: '" + line.operands[1] + "'");
    if (line.operands.empty()) return argument_error(PROGRAM, "no pack named");
    if (options.output.empty()) return argument_error(PROGRAM, "no program named (-o NAME)");
    options.pack = line.operands.front();
    return options.web ? write_web_page(options) : fuse(options);
}
