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

#include "packs/formats.h"
#include "packs/fused.h"
#include "packs/limits.h"
#include "packs/manifest.h"
#include "packs/pack.h"
#include "platform/directory.h"

namespace {

using namespace tolka;
namespace fs = std::filesystem;

constexpr char USAGE[] =
    "usage: tolka-pack PACK -o NAME [--linux | --windows] [--viewer FILE]\n"
    "Writes one program that opens straight onto PACK (a folder or an archive):\n"
    "the viewer with the pack's art, songs and tolka.toml appended.\n"
    "  -o NAME         the program to write (NAME.exe with --windows)\n"
    "  --linux         a Linux program (the default)\n"
    "  --windows       a Windows program, from the Windows viewer given by --viewer\n"
    "  --viewer FILE   the viewer to start from (default: tolka beside tolka-pack)\n"
    "  --help          show this text\n";

struct PackOptions {
    std::string pack;
    std::string output;
    std::string viewer;
    bool windows = false;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "tolka-pack: %s\n", message.c_str());
    return 1;
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "tolka-pack: %s (see --help)\n", message.c_str());
    return 2;
}

// Empty on success, else the reason; `help` set for --help.
std::string parse(int argc, char** argv, PackOptions& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value = arg == "-o" || arg == "--viewer";
        if (takes_value && i + 1 >= argc) return arg + " needs a value";
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--linux" || arg == "--windows") {
            options.windows = arg == "--windows";
        } else if (arg == "-o") {
            options.output = argv[++i];
        } else if (arg == "--viewer") {
            options.viewer = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else if (!options.pack.empty()) {
            return "one pack at a time: '" + arg + "'";
        } else {
            options.pack = arg;
        }
    }
    if (help) return {};
    if (options.pack.empty()) return "no pack named";
    if (options.output.empty()) return "no program named (-o NAME)";
    return {};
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

// Appends the entries as a zip archive; the reason on failure.
std::string append_zip(const Pack& pack, Output& output) {
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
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

std::string default_viewer() {
    const fs::path self = program_file();
    return self.empty() ? std::string("tolka") : (self.parent_path() / "tolka").string();
}

int fuse(const PackOptions& options) {
    PackOpening opened = open_pack(options.pack);
    if (!opened.pack) return fail(opened.error);
    for (const std::string& note : opened.pack->notes) {
        std::fprintf(stderr, "tolka-pack: %s\n", note.c_str());
    }
    const ManifestReading manifest = read_manifest(*opened.pack);
    if (!manifest.error.empty()) std::fprintf(stderr, "tolka-pack: %s\n", manifest.error.c_str());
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

}  // namespace

int main(int argc, char** argv) {
    PackOptions options;
    bool help = false;
    const std::string error = parse(argc, argv, options, help);
    if (!error.empty()) return usage_error(error);
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    return fuse(options);
}
