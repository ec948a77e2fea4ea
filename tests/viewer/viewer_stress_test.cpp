// The viewer's use of the player under load: a song started by key every
// 100 ms for 30 s of virtual time, while the worker renders what the
// headless device plays (192 bytes per virtual ms) and the viewer reads
// titles, levels and positions. Runs under ThreadSanitizer as well.
#include <string>

#include "platform/headless/headless_audio.h"
#include "player/player.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/assets/tables.h"

namespace tolka {
namespace {

constexpr uint64_t RUN_MS = 30'000;
constexpr uint64_t KEY_EVERY_MS = 100;
constexpr uint32_t AUDIO_BYTES_PER_MS = 48000 * 4 / 1000;

void play_one_ms(uint64_t) {
    headless_audio_play(AUDIO_BYTES_PER_MS);
}

TEST_F(ViewerTest, SongKeysEvery100MsWhileTheWorkerRenders) {
    write_all_art();
    write_all_songs();
    // S, S, A, Z, Right, F1 in turn: 100 S, 50 A and 50 Z presses in all.
    const int32_t keys[] = {'S', 'S', 'A', 'Z', VK_RIGHT, VK_F1};
    int32_t song_index = 0;
    int key_count = 0;
    for (uint64_t at = KEY_EVERY_MS; at < RUN_MS; at += KEY_EVERY_MS, ++key_count) {
        const int32_t key = keys[key_count % 6];
        headless_tap_key(key, at);
        if (key == 'S') song_index = (song_index + 1) % SONG_COUNT;
        if (key == 'A') song_index = (song_index + SONG_COUNT - 1) % SONG_COUNT;
    }
    headless_set_tick_hook(play_one_ms);
    open_viewer();
    run_to(RUN_MS);

    EXPECT_EQ(state().song_index, song_index);
    // The last song key is the Z at 29.8 s: the bonus tune plays.
    EXPECT_STREQ(player_get_title(), "bonus");
    EXPECT_TRUE(headless_audio_is_open());
    EXPECT_GT(player_get_elapsed_ms(), 0u);
    headless_set_tick_hook(nullptr);
}

}  // namespace
}  // namespace tolka
