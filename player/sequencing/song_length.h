// The song-length scan: how long a song plays once, and whether and where it
// loops. It runs the sequencer's tick step on a scratch copy of the playback
// state, without mixing, so every effect that steers the position or the
// timing counts exactly as it does when the song is rendered.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "player/song/player_state.h"

namespace tolka {

enum class SongEnd : uint8_t {
    stops,    // a no-loop pass ran off the last order and played its last row
    loops,    // it came back to a state it had played: it would repeat for ever
    unknown,  // neither within the scan's bounds ("no end found")
};

struct SongLength {
    SongEnd end = SongEnd::unknown;
    // Played once, in output frames at 48000 Hz: to the end of the song (the
    // frame count render_block produces up to its end), to the moment it
    // goes back to the loop point, or to where the scan gave up.
    uint64_t frames = 0;
    // With SongEnd::loops: the order and row it goes back to, and the frames
    // from the start to the first time that row began.
    int32_t loop_order = 0;
    int32_t loop_row = 0;
    uint64_t loop_frames = 0;
};

// No file makes the scan run long: past any of these it stops with
// SongEnd::unknown. Song time alone is no bound on the work: at the highest
// tempo a tick is one frame, so two hours would be 345 million ticks.
// max_work counts the steps of channels over ticks (a song without channels
// counts one a tick); its default ends any scan well within 0.2 s.
struct SongLengthLimits {
    uint64_t max_frames = uint64_t{2} * 3600 * 48000;  // two hours of song time
    uint64_t max_rows = uint64_t{1} << 20;
    uint64_t max_ticks = uint64_t{1} << 24;
    uint64_t max_work = uint64_t{1} << 23;  // 43 minutes of 64 channels at 125 BPM
};

// Measures the song loaded into `loaded` from its current position (a fresh
// load starts at order 0, row 0). With no_loop, running off the last order
// ends the song, as PLAY_NO_LOOP plays it; without, the song goes on at its
// restart position, which then shows as a loop. A state is the order and row
// that a row's tick 0 played, with the speed, the tempo, the planned jump and
// delay that its effects left and every channel's pattern-loop counter and
// row, so rows that a pattern loop (E6x) plays again are not a song loop. A
// Ctrl-C or SIGTERM that the tool caught (platform/interrupt.h) ends the scan
// with SongEnd::unknown. The state passed in is left as it was (the scan
// restores the sample finetunes that effect E5 changes on the way).
// The frames from the start to the first time each row began, keyed by
// (order << 16) | row as player_get_position gives it: what a position
// means in time for a player that shows where the song is.
using RowStartFrames = std::unordered_map<uint32_t, uint64_t>;

// With row_starts, it also records when each row the scan passes first began.
SongLength measure_song_length(PlayerState& loaded, bool no_loop,
                               const SongLengthLimits& limits = {},
                               RowStartFrames* row_starts = nullptr);

}  // namespace tolka
