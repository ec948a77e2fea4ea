// The mixer and block renderer: one block of 1024 stereo frames at a time
// into the output ring.
#pragma once

#include <cstdint>

#include "player/player_state.h"

namespace tolka {

void render_block(PlayerState& state);
void mix_voices(PlayerState& state, int32_t first_frame, int32_t frame_count);
// The 16-bit sample for a 32-bit mix sum at a master volume (0x8000 unity).
int16_t convert_sum(int32_t sum, uint32_t master_volume);

}  // namespace tolka
