// The SDL device end to end: SDL's disk driver writes what the audio
// callback took from the looping buffer, which must be the rendered blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "player/player.h"
#include "tests/stream/stream_songs.h"

namespace tolka {
namespace {

// Offset of the first and one past the last nonzero 4-byte frame.
std::pair<size_t, size_t> sounding_span(const std::vector<uint8_t>& bytes, size_t limit) {
    auto frame_nonzero = [&](size_t at) {
        return bytes[at] | bytes[at + 1] | bytes[at + 2] | bytes[at + 3];
    };
    size_t frames = std::min(bytes.size(), limit) / 4;
    size_t first = 0;
    while (first < frames && !frame_nonzero(4 * first)) ++first;
    size_t last = frames;
    while (last > first && !frame_nonzero(4 * (last - 1))) --last;
    return {4 * first, 4 * last};
}

TEST(SdlDiskAudio, DeviceWritesTheRenderedBlocks) {
    const std::string path =
        ::testing::TempDir() + "stream_sdl_disk_" + std::to_string(getpid()) + ".raw";
    std::remove(path.c_str());
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", path.c_str(), 1), 0);
    // Half speed (42 ms per 1024 frames) leaves the worker twice the usual
    // margin on a busy machine; what is written doesn't depend on the pace.
    ASSERT_EQ(setenv("SDL_DISKAUDIODELAY", "42", 1), 0);

    // 48 rows of 1920 frames, about 1.9 s, played to the end: the device
    // plays the song's last block before it is reset.
    const std::vector<uint8_t> song = tone_song_bytes({.rows = 48, .speed = 2, .bpm = 131});
    ASSERT_NE(player_start(song.data(), song.size(), SOURCE_MEMORY | PLAY_NO_LOOP), 0u)
        << "SDL's disk audio driver could not be opened";
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (player_is_playing() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(player_is_playing()) << "the song did not end by itself";
    player_stop();

    const std::vector<uint8_t> written = read_file(path);
    std::remove(path.c_str());
    const std::vector<uint8_t> expected = played_once_bytes(song);
    // SDL writes silence while the device is paused, before the loop is
    // queued and after it is reset: line the first sounding frames up.
    const auto [first, end] = sounding_span(written, written.size());
    const auto [expected_first, expected_end] = sounding_span(expected, expected.size());
    ASSERT_GE(first, expected_first);
    const size_t start = first - expected_first;
    ASSERT_GE(written.size(), start + expected.size()) << "the end of the song was not played";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + start))
        << "what the device played is not the song as rendered";
    EXPECT_EQ(end, start + expected_end) << "sound after the song's end";
}

}  // namespace
}  // namespace tolka
