// The file source's 8 KiB window: which reads touch the file, and what the
// destination holds afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "player/player.h"
#include "player/song/sources.h"

namespace tolka {
namespace {

constexpr uint32_t FILE_BYTES = 40000;

uint8_t byte_at(uint64_t offset) {
    return static_cast<uint8_t>(offset * 7 % 251);
}

class FileCache : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "tolka_file_cache_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
        std::vector<uint8_t> bytes(FILE_BYTES);
        for (uint32_t i = 0; i < FILE_BYTES; ++i) bytes[i] = byte_at(i);
        FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        select_source(*state_, path_.c_str(), 0, SOURCE_FILE);
        state_->source_open(*state_);
    }
    void TearDown() override {
        state_->source_close(*state_);
        std::remove(path_.c_str());
    }

    // Reads count bytes; returns the number of file accesses it took and
    // checks every byte against the file (zero past its end).
    uint64_t read_and_check(uint32_t count) {
        const int64_t from = state_->source_pos;
        std::vector<uint8_t> out(count, 0xAA);
        const uint64_t before = file_access_count();
        state_->source_read(*state_, out.data(), count);
        const uint64_t accesses = file_access_count() - before;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t offset = uint64_t(from) + i;
            const uint8_t expected = offset < FILE_BYTES ? byte_at(offset) : 0;
            if (out[i] != expected) {
                ADD_FAILURE() << "byte at file offset " << offset;
                break;
            }
        }
        return accesses;
    }
    uint64_t cache_start() const { return state_->source_base; }

    std::string path_;
    std::unique_ptr<PlayerState> state_ = make_player_state();
};

TEST_F(FileCache, SmallReadsShareOneWindow) {
    EXPECT_EQ(read_and_check(4), 1u);  // the first read fills the window at 0
    EXPECT_EQ(read_and_check(4), 0u);
    EXPECT_EQ(cache_start(), 0u);
    EXPECT_EQ(state_->source_pos, 8);
}

TEST_F(FileCache, SeekBackIntoTheWindowIsServedFromTheCache) {
    read_and_check(4);
    source_seek(*state_, 5000, false);
    EXPECT_EQ(read_and_check(100), 0u);
    source_seek(*state_, 10, false);
    EXPECT_EQ(read_and_check(8182), 0u);  // up to the window's last byte
    EXPECT_EQ(state_->source_pos, 8192);
}

TEST_F(FileCache, LongReadGoesDirectThenRefillsForTheTail) {
    read_and_check(4);
    source_seek(*state_, 100, false);
    // 8092 from the cache, 8192..16383 direct, refill at 16384, 3716 from it.
    EXPECT_EQ(read_and_check(20000), 2u);
    EXPECT_EQ(state_->source_pos, 20100);
    EXPECT_EQ(cache_start(), 16384u);
}

TEST_F(FileCache, ReadOutsideTheWindowStartsWithAnUnalignedStretch) {
    read_and_check(4);
    source_seek(*state_, 20100, false);
    // 20100..32767 direct, refill at 32768, 7332 from it.
    EXPECT_EQ(read_and_check(20000), 2u);
    EXPECT_EQ(state_->source_pos, 40100);
    EXPECT_EQ(cache_start(), 32768u);
}

TEST_F(FileCache, StretchEndingOnABoundaryRefillsAsReadAhead) {
    read_and_check(4);
    source_seek(*state_, 8192, false);
    EXPECT_EQ(read_and_check(8192), 2u);  // direct, then the window at 16384
    EXPECT_EQ(cache_start(), 16384u);
    EXPECT_EQ(read_and_check(10), 0u);
}

// Found by the file-cache fuzz target: the empty cache once counted as a
// window starting at byte 1, so a first read after a seek into 1..8192 was
// served from the unfilled cache.
TEST_F(FileCache, FirstReadAfterASeekFillsTheWindow) {
    source_seek(*state_, 5801, false);
    EXPECT_EQ(read_and_check(100), 1u);
    EXPECT_EQ(cache_start(), 0u);
}

TEST_F(FileCache, BytesPastTheEndOfTheFileAreZero) {
    source_seek(*state_, FILE_BYTES - 10, false);
    read_and_check(30);  // partly past the end
    std::fill(std::begin(state_->read_cache), std::end(state_->read_cache), 0x55);
    source_seek(*state_, 50000, false);  // outside the window: refilled from nothing
    read_and_check(100);
}

TEST(FilePaths, ReadsByPath) {
    const std::string dir = ::testing::TempDir() + "tolka_paths";
    std::error_code error;
    std::filesystem::create_directories(dir + "/music", error);
    ASSERT_FALSE(error) << error.message();
    FILE* file = std::fopen((dir + "/music/a.bin").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("hello", file);
    std::fclose(file);

    FileHandle* handle = file_open_shared((dir + "/music/a.bin").c_str());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(file_size(handle), 5u);
    char text[8] = {};
    EXPECT_EQ(file_read_at(handle, 1, text, 8), 4u);
    EXPECT_STREQ(text, "ello");
    file_close(handle);
    EXPECT_EQ(file_open_shared((dir + "/music/missing.bin").c_str()), nullptr);
    EXPECT_EQ(file_read_at(nullptr, 0, text, 4), 0u);
}

}  // namespace
}  // namespace tolka
