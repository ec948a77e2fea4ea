// The Windows operating-system part of the platform layer, on the real
// system calls (run under wine64 by scripts/test-windows).
#include <gtest/gtest.h>
#include <pthread.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/memory_pool.h"
#include "platform/thread_priority.h"
#include "player/player.h"

namespace tolka {
namespace {

TEST(WindowsFiles, OpenOnlyFilesOnADisk) {
    const std::filesystem::path folder = ::testing::TempDir() + "tolka_windows_files";
    std::filesystem::create_directories(folder / "music");
    std::ofstream(folder / "music" / "a.bin", std::ios::binary) << "hello";

    FileHandle* file = file_open_shared((folder.string() + "\\music\\a.bin").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_size(file), 5u);
    char text[8] = {};
    EXPECT_EQ(file_read_at(file, 1, text, 8), 4u);  // short at the end of the file
    EXPECT_STREQ(text, "ello");
    EXPECT_EQ(file_read_at(file, 99, text, 4), 0u);  // beyond the end
    file_close(file);

    struct Case {
        std::string path;
        FileOpenError expected;
    };
    const Case cases[] = {
        {(folder / "music").string(), FileOpenError::not_regular},
        {"NUL", FileOpenError::not_regular},
        {(folder / "missing.bin").string(), FileOpenError::missing},
    };
    for (const Case& c : cases) {
        FileOpenError why = FileOpenError::none;
        EXPECT_EQ(file_open_shared(c.path.c_str(), &why), nullptr) << c.path;
        EXPECT_EQ(why, c.expected) << c.path;
    }
    std::filesystem::remove_all(folder);
}

// A file that another program holds open for writing (an editor, a tracker
// saving) still opens, and it can be deleted while we hold it.
TEST(WindowsFiles, OpenWhileAnotherProgramWrites) {
    const std::filesystem::path path = ::testing::TempDir() + "tolka_windows_shared.bin";
    std::ofstream(path, std::ios::binary) << "hello";
    const HANDLE writer = CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    FileHandle* file = file_open_shared(path.string().c_str());
    CloseHandle(writer);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_size(file), 5u);
    EXPECT_NE(DeleteFileA(path.string().c_str()), 0);
    file_close(file);
    std::filesystem::remove(path);
}

TEST(WindowsDirectory, CurrentDirectoryFitsOrIsEmpty) {
    char path[260] = {};
    ASSERT_TRUE(current_directory(path, sizeof path));
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::current_path());
    char tiny[3] = {'x', 'x', 'x'};
    EXPECT_FALSE(current_directory(tiny, sizeof tiny));
    EXPECT_EQ(tiny[0], '\0');
}

TEST(WindowsMemoryPool, BlocksAreZeroFilledAndSeparate) {
    MemoryPool* pool = memory_pool_create();
    ASSERT_NE(pool, nullptr);
    auto* first = static_cast<uint8_t*>(memory_pool_allocate(pool, 4096));
    auto* second = static_cast<uint8_t*>(memory_pool_allocate(pool, 100));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(first[i], 0) << i;
    std::memset(first, 0xAB, 4096);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(second[i], 0) << i;
    EXPECT_EQ(memory_pool_allocate(nullptr, 16), nullptr);
    memory_pool_destroy(pool);
    memory_pool_destroy(nullptr);
}

TEST(WindowsThreads, WorkerRunsTimeCritical) {
    std::thread thread([] { Sleep(200); });
    raise_worker_priority(thread);
    EXPECT_EQ(GetThreadPriority(pthread_gethandle(thread.native_handle())),
              THREAD_PRIORITY_TIME_CRITICAL);
    thread.join();
}

// The song is the program's own RCDATA resource, by integer id and by name;
// an id that isn't there fails the start. No sound device is needed to load:
// the headless device plays.
TEST(WindowsResources, SongsStartFromTheProgramsResources) {
    struct Case {
        const void* name_or_id;
        bool found;
    };
    const Case cases[] = {
        {reinterpret_cast<const void*>(uintptr_t{1}), true},
        {"BONUS", true},
        {reinterpret_cast<const void*>(uintptr_t{2}), false},
        {"MISSING", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player_start(c.name_or_id, 0, SOURCE_RESOURCE) != 0, c.found);
        EXPECT_EQ(player_get_title()[0] != '\0', c.found);
        player_stop();
    }
}

}  // namespace
}  // namespace tolka
