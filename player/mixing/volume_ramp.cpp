// Ramps in pieces (volume_ramp.h). Such a ramp lands exactly on its
// targets and runs straight: it goes in pieces of at most 128 frames, each
// taking its share of what is left, and within a piece the first frames
// move one unit further than the rest.
#include "player/mixing/volume_ramp.h"

#include <cstdlib>

namespace tolka {

namespace {

// The share of `distance` that a piece of `piece` of the ramp's `frames`
// covers, spread over whole steps: its first `extra` frames move one unit
// further than the rest.
void split_piece(int64_t distance, uint32_t piece, uint32_t frames, int32_t& increment,
                 uint16_t& extra) {
    const int64_t share = distance * piece / frames;
    const int64_t even = share / piece;
    const int64_t rest = share - even * piece;  // the sign of share, |rest| < piece
    increment = static_cast<int32_t>(even + (rest > 0) - (rest < 0));
    extra = static_cast<uint16_t>(std::llabs(rest));
}

}  // namespace

void start_ramp_piece(Voice& voice) {
    const uint32_t piece = frames_in_piece(voice.ramp_frames);
    split_piece(gain_distance(voice.target_left, voice.current_left), piece, voice.ramp_frames,
                voice.ramp_inc_left, voice.ramp_extra_left);
    split_piece(gain_distance(voice.target_right, voice.current_right), piece, voice.ramp_frames,
                voice.ramp_inc_right, voice.ramp_extra_right);
}

}  // namespace tolka
