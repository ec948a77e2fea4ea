// The tracker rule set's volume ramp (RuleSet::start_ramp): a set volume or
// panning, and the start and end of a note, in 5 ms; every other change
// across the whole tick, arriving as the tick ends, in the pieces of
// volume_ramp.h.
#include <algorithm>
#include <cstdint>

#include "player/mixing/volume_ramp.h"
#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

constexpr int32_t QUICK_RAMP_FRAMES = OUTPUT_RATE / 200;  // 5 ms
constexpr int32_t LONGEST_RAMP_FRAMES = UINT16_MAX;       // ramp_frames' range

}  // namespace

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
