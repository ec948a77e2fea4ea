// Packs for the tests: folders and archives (written with libarchive)
// made from a list of names and contents.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolka::test {

struct FileSpec {
    std::string name;  // as stored: may hold raw CP437 bytes, "..", a leading "/"
    std::string bytes;
};

// stored_zip: a zip whose entries are stored uncompressed, as tolka-pack
// writes a fused program's pack.
enum class ArchiveKind { zip, stored_zip, seven_zip, tar_gz };

void write_folder(const std::filesystem::path& root, const std::vector<FileSpec>& files);
void write_archive(const std::filesystem::path& path, ArchiveKind kind,
                   const std::vector<FileSpec>& files);

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path scratch_folder(const std::string& name);

}  // namespace tolka::test
