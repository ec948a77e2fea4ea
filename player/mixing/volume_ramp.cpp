// The tracker profile's volume ramps (volume_ramp.h). They land exactly on
// their targets and run straight: a ramp goes in pieces of at most 128
// frames, each taking its share of what is left, and within a piece the
// first frames move one unit further than the rest.
#include "player/mixing/volume_ramp.h"

#include <cstdlib>

#include "player/modulation/modulation.h"

namespace tolka {

namespace {

constexpr int32_t QUICK_RAMP_FRAMES = OUTPUT_RATE / 200;  // 5 ms
constexpr int32_t LONGEST_RAMP_FRAMES = UINT16_MAX;       // ramp_frames' range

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

void start_tracker_ramp(const PlayerState& state, Voice& voice) {
    const bool moves = gain_distance(voice.target_left, voice.current_left) != 0 ||
                       gain_distance(voice.target_right, voice.current_right) != 0;
    const int32_t frames = voice.quick_ramp != 0
                               ? QUICK_RAMP_FRAMES
                               : std::clamp(state.samples_per_tick, 1, LONGEST_RAMP_FRAMES);
    voice.ramp_frames = static_cast<uint16_t>(moves ? frames : 0);
    voice.ramp_inc_left = voice.ramp_inc_right = 0;
    voice.ramp_extra_left = voice.ramp_extra_right = 0;
    if (moves) start_ramp_piece(voice);
}

}  // namespace tolka
