// Every operation, a thousand times in a mixed order, while the worker
// renders; no-loop songs end by themselves in between. Runs under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "player/player.h"
#include "tests/stream/stream_songs.h"

namespace tolka {
namespace {

TEST(StreamStress, MixedOperationsWhileTheWorkerRenders) {
    const std::vector<uint8_t> looping = tone_song_bytes({.title = "looping", .orders = {0, 1}});
    // Ends after 10 rows of 1920 frames, in the third block the worker
    // renders; the device then plays out the ring and 4 blocks more.
    const std::vector<uint8_t> short_song =
        tone_song_bytes({.title = "short", .rows = 10, .speed = 2});
    const std::vector<uint8_t> too_short = tone_song_bytes({.title = "too short", .rows = 1});
    std::mt19937 random(12345);
    uint32_t starts = 0;
    uint32_t failed_starts = 0;
    uint32_t ended_by_themselves = 0;
    bool short_song_playing = false;
    for (int call = 0; call < 1000; ++call) {
        switch (random() % 14) {
            case 0:
                starts += player_start(looping.data(), looping.size(), SOURCE_MEMORY) != 0;
                short_song_playing = false;
                break;
            case 1:
                short_song_playing = player_start(short_song.data(), short_song.size(),
                                                  SOURCE_MEMORY | PLAY_NO_LOOP) != 0;
                starts += short_song_playing;
                break;
            case 2:
                failed_starts += player_start(too_short.data(), too_short.size(),
                                              SOURCE_MEMORY | PLAY_NO_LOOP) == 0;
                short_song_playing = false;
                break;
            case 3:
                player_stop();
                short_song_playing = false;
                break;
            case 4:
                player_pause();
                break;
            case 5:
                player_resume();
                break;
            case 6:
                player_set_volume(random() % 30);
                break;
            case 7:
                player_set_order(random() % 4);
                break;
            case 8:
                (void)player_get_levels();
                (void)player_get_position();
                break;
            case 9:
                (void)player_get_elapsed_ms();
                EXPECT_LE(std::strlen(player_get_title()), 20u);
                break;
            default:
                // Long enough, now and then, for the short song to play out.
                headless_audio_play(static_cast<uint32_t>(
                    random() % ((short_song_playing ? 24 : 3) * BLOCK_BYTES)));
                if (short_song_playing && !headless_audio_is_open()) {
                    ++ended_by_themselves;
                    short_song_playing = false;
                }
                break;
        }
    }
    EXPECT_GT(starts, 0u);
    EXPECT_GT(failed_starts, 0u);
    EXPECT_GT(ended_by_themselves, 0u);
    player_stop();
    EXPECT_STREQ(player_get_title(), "");
    EXPECT_FALSE(headless_audio_is_open());
}

}  // namespace
}  // namespace tolka
