// Shared file reading: only regular files open; a folder, FIFO or device is
// refused at once (a FIFO without a writer must not block the open).
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace tolka {
namespace {

TEST(FileOpenShared, OpensFilesButNotFolders) {
    const std::filesystem::path folder = ::testing::TempDir() + "tolka_file_open_folder";
    std::filesystem::create_directories(folder / "art.asc");
    std::ofstream(folder / "plain.asc", std::ios::binary) << "abc";

    FileHandle* file = file_open_shared((folder / "plain.asc").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_size(file), 3u);
    file_close(file);
    // A backslash is part of a name, never a separator: "odd\\name.asc" is
    // not odd/name.asc.
    std::filesystem::create_directories(folder / "odd");
    std::ofstream(folder / "odd" / "name.asc", std::ios::binary) << "abc";
    std::ofstream(folder / "odd\\name.asc", std::ios::binary) << "abcdef";
    file = file_open_shared((folder / "odd\\name.asc").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_size(file), 6u);
    file_close(file);
    EXPECT_EQ(file_open_shared((folder / "art.asc").c_str()), nullptr);
    EXPECT_EQ(file_open_shared(folder.c_str()), nullptr);

    std::filesystem::remove_all(folder);
}

TEST(FileOpenShared, RefusesWhatIsNotARegularFile) {
    const std::filesystem::path folder = ::testing::TempDir() + "tolka_file_open_special";
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "song.xm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        FileOpenError expected;
    };
    const Case cases[] = {
        {fifo, FileOpenError::not_regular},
        {"/dev/zero", FileOpenError::not_regular},
        {folder.string(), FileOpenError::not_regular},
        {(folder / "missing.xm").string(), FileOpenError::missing},
    };
    for (const Case& c : cases) {
        FileOpenError why = FileOpenError::none;
        EXPECT_EQ(file_open_shared(c.path.c_str(), &why), nullptr) << c.path;
        EXPECT_EQ(why, c.expected) << c.path;
    }
    EXPECT_STREQ(file_open_error_text(FileOpenError::not_regular), "not a regular file");

    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolka
