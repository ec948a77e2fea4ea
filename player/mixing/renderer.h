// The mixer and block renderer: one block of 1024 stereo frames at a time
// into the output ring.
#pragma once

#include <cstdint>

#include "player/mixing/mix_kernel.h"
#include "player/song/player_state.h"

namespace tolka {

// Renders one block into output_ring[write_index], records its block_info
// and advances write_index. Runs sequencer_step whenever a tick is due; when
// that step ends a no-loop song, the rest of the block is silence and
// last_block_frames says how many of its frames hold the song.
void render_block(PlayerState& state);
// Adds frame_count frames of every playing voice into mix_buffer from
// first_frame on, advancing the voices.
void mix_voices(PlayerState& state, int32_t first_frame, int32_t frame_count);
// The same with a chosen per-frame kernel, so that the forms can be compared.
void mix_voices_with(PlayerState& state, int32_t first_frame, int32_t frame_count,
                     MixKernel kernel);
// The 16-bit sample for a 32-bit mix sum at a master volume (0x8000 unity).
int16_t convert_sum(int32_t sum, uint32_t master_volume);

}  // namespace tolka
