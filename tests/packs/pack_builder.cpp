#include "tests/packs/pack_builder.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <stdexcept>

namespace tolka::test {

namespace fs = std::filesystem;

namespace {
void write_archive_entries(const fs::path& path, ArchiveKind kind,
                           const std::vector<FileSpec>& files);
}

void write_folder(const fs::path& root, const std::vector<FileSpec>& files) {
    for (const FileSpec& file : files) {
        const fs::path path = root / file.name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << file.bytes;
    }
}

void write_archive(const fs::path& path, ArchiveKind kind, const std::vector<FileSpec>& files) {
    // 7z stores names as UTF-16, converted from the locale's characters:
    // the writer runs in a UTF-8 locale, the readers under test in "C".
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (kind == ArchiveKind::seven_zip) std::setlocale(LC_CTYPE, "C.UTF-8");
    write_archive_entries(path, kind, files);
    std::setlocale(LC_CTYPE, previous.c_str());
}

namespace {
void write_archive_entries(const fs::path& path, ArchiveKind kind,
                           const std::vector<FileSpec>& files) {
    archive* writer = archive_write_new();
    switch (kind) {
        case ArchiveKind::zip:
            archive_write_set_format_zip(writer);
            break;
        case ArchiveKind::stored_zip:
            archive_write_set_format_zip(writer);
            archive_write_zip_set_compression_store(writer);
            break;
        case ArchiveKind::seven_zip:
            archive_write_set_format_7zip(writer);
            break;
        case ArchiveKind::tar_gz:
            archive_write_set_format_pax_restricted(writer);
            archive_write_add_filter_gzip(writer);
            break;
    }
    if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(writer));
    }
    for (const FileSpec& file : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, file.name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(file.bytes.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, file.bytes.data(), file.bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}
}  // namespace

// The test process's scratch folders, removed when it ends.
struct ScratchRoot {
    fs::path path = fs::temp_directory_path() / ("tolka-packs-" + std::to_string(getpid()));
    ~ScratchRoot() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

fs::path scratch_folder(const std::string& name) {
    static const ScratchRoot root;
    const fs::path folder = root.path / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace tolka::test
