// Shared file reading: a folder is not a file, whatever the file system
// reports as its size.
#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tolka {
namespace {

TEST(FileOpenShared, OpensFilesButNotFolders) {
    const std::filesystem::path folder = ::testing::TempDir() + "tolka_file_open_folder";
    std::filesystem::create_directories(folder / "art.asc");
    std::ofstream(folder / "plain.asc", std::ios::binary) << "abc";

    FileHandle* file = file_open_shared((folder.string() + "\\plain.asc").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_size(file), 3u);
    file_close(file);
    EXPECT_EQ(file_open_shared((folder / "art.asc").c_str()), nullptr);
    EXPECT_EQ(file_open_shared(folder.c_str()), nullptr);

    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolka
