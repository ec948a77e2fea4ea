#include "player/song/arena.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolka {
namespace {

TEST(SongArena, BlocksAreZeroFilledAndAligned) {
    SongArena arena;
    auto* bytes = static_cast<unsigned char*>(arena.allocate(1000));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(arena.bytes_in_use(), 1000u);
}

TEST(SongArena, RefusesBlocksPastTheCeiling) {
    SongArena arena;
    EXPECT_EQ(arena.allocate(SONG_ARENA_CEILING + 1), nullptr);
    ASSERT_NE(arena.allocate(SONG_ARENA_CEILING - 10), nullptr);
    EXPECT_EQ(arena.allocate(11), nullptr);
    EXPECT_NE(arena.allocate(10), nullptr);
    EXPECT_EQ(arena.bytes_in_use(), SONG_ARENA_CEILING);
}

}  // namespace
}  // namespace tolka
