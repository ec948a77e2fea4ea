// The song-length scan on arbitrary songs, looping and no-loop, under the
// limits the tools use, so that a song that makes the scan work long shows
// as a timeout (scripts/fuzz gives this target 5 s an input; the bounded
// scan takes well under one). The scan must leave the loaded state as it
// found it and report figures that agree with each other.
//
// Input: the song's bytes, then one control byte at the end (bit 0: no-loop,
// bit 1: the tracker profile).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/player.h"
#include "player/sequencing/song_length.h"
#include "player/song/loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka;
    FuzzedDataProvider input(data, size);
    const uint8_t mode = input.ConsumeIntegral<uint8_t>();
    const bool no_loop = (mode & 1) != 0;
    const uint32_t profile = (mode & 2) != 0 ? PLAY_PROFILE_TRACKER : 0;
    const std::vector<uint8_t> song = input.ConsumeRemainingBytes<uint8_t>();

    std::unique_ptr<PlayerState> state = make_player_state();
    if (open_song(*state, song.data(), song.size(), SOURCE_MEMORY | profile) != LoadError::none)
        return 0;
    const int32_t order = state->order, row = state->row, speed = state->speed;
    const int32_t samples_per_tick = state->samples_per_tick;
    const SongLength length = measure_song_length(*state, no_loop);
    if (state->order != order || state->row != row || state->speed != speed ||
        state->samples_per_tick != samples_per_tick) {
        __builtin_trap();  // the scan changed the state it measured
    }
    if (length.end == SongEnd::loops) {
        if (length.loop_frames > length.frames) __builtin_trap();
        if (length.loop_order < 0 || length.loop_order >= state->song.song_length) __builtin_trap();
    }
    release_song(*state);
    return 0;
}
