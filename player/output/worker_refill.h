// Refilling the device's looping buffer, one finished block at a time: what
// the worker thread does, and what the browser build does in steps on its
// one thread.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

struct RefillProgress {
    // Blocks of silence refilled since a no-loop song ended.
    int32_t silent_blocks = 0;
};

// The ring block the device is playing.
int32_t played_block(PlayerState& state);

// Refills the block at write_index, which the device has finished: the
// song's next block, or silence once a no-loop song has ended. The play
// index follows the blocks refilled while not paused. False when the ended
// song has been played out and released (what the sound system buffers
// after the byte count included); nothing is left to refill then.
bool refill_block(PlayerState& state, RefillProgress& progress);

}  // namespace tolka
