// The player's lifetime on the headless device, whose position the tests
// move themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "player/output/master_volume.h"
#include "player/player.h"
#include "tests/stream/stream_songs.h"

namespace tolka {
namespace {

constexpr uint32_t WAV_HEADER = 44;

uint32_t start_song(const std::vector<uint8_t>& song, uint32_t flags = 0) {
    return player_start(song.data(), song.size(), SOURCE_MEMORY | flags);
}

// What the device plays during the next `blocks` blocks.
std::vector<uint8_t> play_captured(uint32_t blocks) {
    // ctest runs the tests of this file in parallel processes: one file per test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "stream_capture_" + test->test_suite_name() + "_" +
                       test->name() + ".wav";
    EXPECT_TRUE(headless_audio_capture_to(path.c_str()));
    headless_audio_play(blocks * BLOCK_BYTES);
    EXPECT_TRUE(headless_audio_end_capture());
    std::vector<uint8_t> wav = read_file(path);
    std::remove(path.c_str());
    if (wav.size() < WAV_HEADER) return {};
    return {wav.begin() + WAV_HEADER, wav.end()};
}

bool all_zero(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

void expect_idle() {
    EXPECT_EQ(player_get_levels(), 0u);
    EXPECT_EQ(player_get_position(), 0u);
    EXPECT_EQ(player_get_elapsed_ms(), 0u);
    EXPECT_STREQ(player_get_title(), "");
    EXPECT_FALSE(headless_audio_is_open());
}

// The end of a no-loop song is released on the worker; give it a moment.
bool wait_for_idle() {
    for (int i = 0; i < 2000; ++i) {
        if (player_get_levels() == 0 && player_get_position() == 0 &&
            player_get_elapsed_ms() == 0 && player_get_title()[0] == 0 &&
            !headless_audio_is_open()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class StreamTest : public ::testing::Test {
  protected:
    void SetUp() override { player_set_volume(25); }
    void TearDown() override {
        player_stop();
        headless_audio_set_available(true);
        headless_audio_set_start_position(0);
    }
};

TEST_F(StreamTest, StopWhenIdleChangesNothing) {
    player_stop();
    expect_idle();
    player_stop();
    expect_idle();
}

TEST_F(StreamTest, NullSourceStopsThePlayingSong) {
    ASSERT_NE(start_song(tone_song_bytes({})), 0u);
    EXPECT_EQ(player_start(nullptr, 0, SOURCE_MEMORY), 0u);
    expect_idle();
}

// The device plays exactly the blocks the renderer makes, past the first
// lap of the ring (so the worker's refills are heard too), also when the
// device's byte count wraps past 2^32 on the way.
TEST_F(StreamTest, DevicePlaysTheRenderedBlocksInOrder) {
    const std::vector<uint8_t> song = tone_song_bytes({});
    const std::vector<uint8_t> reference = reference_blocks(song, 40);
    for (uint32_t start_position : {0u, 0xFFFF0000u}) {
        SCOPED_TRACE(start_position);
        headless_audio_set_start_position(start_position);
        ASSERT_NE(start_song(song), 0u);
        EXPECT_EQ(play_captured(40), reference);
        EXPECT_GT(player_get_levels(), 0u);
        EXPECT_GT(player_get_elapsed_ms(), 40u * 21);
    }
}

TEST_F(StreamTest, StopClearsEveryGetterAndClosesTheDevice) {
    ASSERT_NE(start_song(tone_song_bytes({.title = "to be cleared"})), 0u);
    EXPECT_STREQ(player_get_title(), "to be cleared");
    EXPECT_TRUE(headless_audio_is_open());
    headless_audio_play(20 * BLOCK_BYTES);
    EXPECT_NE(player_get_levels(), 0u);
    player_stop();
    expect_idle();
}

// The first song's worker and device are gone before the second is read:
// the capture after the second start is the second song from its start.
TEST_F(StreamTest, StartWhilePlayingReplacesTheSong) {
    ASSERT_NE(start_song(tone_song_bytes({.title = "first", .speed = 3})), 0u);
    headless_audio_play(25 * BLOCK_BYTES);
    const std::vector<uint8_t> second = tone_song_bytes({.title = "second", .orders = {0, 1}});
    ASSERT_NE(start_song(second), 0u);
    EXPECT_STREQ(player_get_title(), "second");
    EXPECT_EQ(play_captured(30), reference_blocks(second, 30));
}

TEST_F(StreamTest, RefusedStartsLeaveThePlayerIdle) {
    const std::vector<uint8_t> good = tone_song_bytes({});
    std::vector<uint8_t> zero_length = good;
    zero_length[64] = 0;  // the song length word
    zero_length[65] = 0;
    const std::pair<const char*, std::function<uint32_t()>> cases[] = {
        {"missing file", [] { return player_start("/nonexistent/tolka/song.xm", 0, SOURCE_FILE); }},
        {"refused song", [&] { return start_song(zero_length); }},
        {"no sound device",
         [&] {
             headless_audio_set_available(false);
             uint32_t result = start_song(good);
             headless_audio_set_available(true);
             return result;
         }},
    };
    for (const auto& [name, refused_start] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NE(start_song(good), 0u);
        headless_audio_play(3 * BLOCK_BYTES);
        EXPECT_EQ(refused_start(), 0u);
        expect_idle();
    }
}

TEST(MasterVolume, LevelsMapToGains) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 1}, {1, 130}, {15, 3277}, {24, 26029}, {25, 0x8000}, {26, 0x8000}, {0xFFFFFFFF, 0x8000},
    };
    for (auto [level, gain] : cases) EXPECT_EQ(master_volume_gain(level), gain) << level;
}

TEST_F(StreamTest, VolumeLevelZeroStaysSilentAcrossStarts) {
    const std::vector<uint8_t> song = tone_song_bytes({});
    player_set_volume(0);
    for (int start = 0; start < 2; ++start) {
        ASSERT_NE(start_song(song), 0u);
        EXPECT_TRUE(all_zero(play_captured(20)));
        EXPECT_EQ(player_get_levels(), 0u);
        player_stop();
    }
}

TEST_F(StreamTest, VolumeLevelsAboveTheTopAreUnity) {
    const std::vector<uint8_t> song = tone_song_bytes({});
    const std::vector<uint8_t> reference = reference_blocks(song, 20);
    for (uint32_t level : {26u, 0xFFFFFFFFu}) {
        player_set_volume(3);
        player_set_volume(level);
        ASSERT_NE(start_song(song), 0u);
        EXPECT_EQ(play_captured(20), reference) << level;
    }
}

// Plays until the reported order is `order` (false after `blocks` blocks).
bool reaches_order(uint32_t order, uint32_t blocks) {
    for (uint32_t b = 0; b < blocks; ++b) {
        headless_audio_play(BLOCK_BYTES);
        if (player_get_position() >> 16 == order) return true;
    }
    return false;
}

TEST_F(StreamTest, SetOrderJumpsAndWrapsAtTheSongLength) {
    ASSERT_NE(start_song(tone_song_bytes({.orders = {0, 1, 2}})), 0u);
    player_set_order(2);
    EXPECT_TRUE(reaches_order(2, 40));
    player_set_order(3);  // the song length
    EXPECT_TRUE(reaches_order(0, 40));
    player_set_order(0x10001);  // only the low 16 bits count
    EXPECT_TRUE(reaches_order(1, 40));
    EXPECT_EQ(player_get_position() & 0xFFFF, 0u) << "the jump starts at row 0";
}

TEST_F(StreamTest, StartPausedHoldsUntilResumed) {
    const std::vector<uint8_t> song = tone_song_bytes({.title = "held"});
    ASSERT_NE(start_song(song, PLAY_START_PAUSED), 0u);
    EXPECT_STREQ(player_get_title(), "held");
    EXPECT_TRUE(all_zero(play_captured(24)));
    EXPECT_EQ(player_get_position(), 0u);
    EXPECT_EQ(player_get_elapsed_ms(), 0u);
    EXPECT_EQ(player_get_levels(), 0u);
    player_resume();
    // The queue still holds up to sixteen silent blocks; then the song
    // starts from its beginning.
    std::vector<uint8_t> resumed = play_captured(40);
    EXPECT_FALSE(all_zero(resumed));
    EXPECT_GT(player_get_elapsed_ms(), 0u);
    EXPECT_GT(player_get_levels(), 0u);
}

TEST_F(StreamTest, PauseHoldsThePositionAndSilencesTheLevels) {
    ASSERT_NE(start_song(tone_song_bytes({.speed = 1})), 0u);
    headless_audio_play(30 * BLOCK_BYTES);
    player_pause();
    headless_audio_play(20 * BLOCK_BYTES);
    const uint32_t held = player_get_position();
    const uint32_t elapsed = player_get_elapsed_ms();
    headless_audio_play(20 * BLOCK_BYTES);
    EXPECT_EQ(player_get_position(), held);
    EXPECT_EQ(player_get_elapsed_ms(), elapsed);
    EXPECT_EQ(player_get_levels(), 0u);
    player_resume();
    headless_audio_play(20 * BLOCK_BYTES);
    EXPECT_NE(player_get_position(), held);
    EXPECT_GT(player_get_elapsed_ms(), elapsed);
}

TEST_F(StreamTest, NoLoopSongEndingInThePrefillFailsTheStart) {
    // One row of 5760 frames: over before the sixteen blocks are rendered.
    ASSERT_EQ(start_song(tone_song_bytes({.rows = 1}), PLAY_NO_LOOP), 0u);
    expect_idle();
    // The same song looping plays.
    ASSERT_NE(start_song(tone_song_bytes({.rows = 1})), 0u);
}

// A no-loop song that outlasts the prefill ends by itself: device and song
// released, getters back to 0; later stops and starts work as usual.
TEST_F(StreamTest, NoLoopSongEndsByItself) {
    const std::vector<uint8_t> song = tone_song_bytes({.title = "short", .rows = 4});
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(start_song(song, PLAY_NO_LOOP), 0u);
        EXPECT_STREQ(player_get_title(), "short");
        // The song ends after 4 rows of 5760 frames (23 blocks); the device
        // then plays out the ring and 4 blocks more before it is released.
        headless_audio_play(50 * BLOCK_BYTES);
        EXPECT_TRUE(wait_for_idle());
        if (round == 0) player_stop();
    }
}

// The drained ending: the device plays the whole song, its last block
// included, before the player goes idle by itself; then only silence.
TEST_F(StreamTest, NoLoopEndIsHeardToTheSongsLastFrame) {
    const std::vector<uint8_t> song = tone_song_bytes({.rows = 45, .speed = 2, .bpm = 131});
    const std::vector<uint8_t> expected = played_once_bytes(song);
    ASSERT_EQ(expected.size() % BLOCK_BYTES != 0, true) << "the song should end inside a block";
    ASSERT_NE(start_song(song, PLAY_NO_LOOP), 0u);
    std::string path = ::testing::TempDir() + "stream_drain_" + std::to_string(getpid()) + ".wav";
    ASSERT_TRUE(headless_audio_capture_to(path.c_str()));
    uint32_t blocks = 0;
    for (; player_is_playing() && blocks < 400; ++blocks) headless_audio_play(BLOCK_BYTES);
    ASSERT_TRUE(headless_audio_end_capture());
    std::vector<uint8_t> played = read_file(path);
    std::remove(path.c_str());
    EXPECT_FALSE(player_is_playing());
    EXPECT_TRUE(wait_for_idle());
    ASSERT_GT(played.size(), WAV_HEADER + expected.size());
    played.erase(played.begin(), played.begin() + WAV_HEADER);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()))
        << "the device did not play the song as rendered";
    EXPECT_TRUE(all_zero({played.begin() + static_cast<long>(expected.size()), played.end()}));
}

TEST_F(StreamTest, IsPlayingFollowsStartAndStop) {
    EXPECT_FALSE(player_is_playing());
    ASSERT_NE(start_song(tone_song_bytes({})), 0u);
    EXPECT_TRUE(player_is_playing());
    player_stop();
    EXPECT_FALSE(player_is_playing());
    EXPECT_EQ(start_song(tone_song_bytes({.rows = 1}), PLAY_NO_LOOP), 0u);
    EXPECT_FALSE(player_is_playing());
}

}  // namespace
}  // namespace tolka
