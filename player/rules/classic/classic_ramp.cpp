// The classic rule set's volume ramp (RuleSet::start_ramp): every change of
// gains in 128 frames, each gain by a floored 128th of the distance.
#include "player/mixing/volume_ramp.h"
#include "player/rules/classic/classic.h"

namespace tolka {

namespace {

constexpr uint16_t CLASSIC_RAMP_FRAMES = 128;

}  // namespace

void start_classic_ramp(const PlayerState&, Voice& voice) {
    voice.ramp_inc_right =
        static_cast<int32_t>(gain_distance(voice.target_right, voice.current_right) >> 7);
    voice.ramp_inc_left =
        static_cast<int32_t>(gain_distance(voice.target_left, voice.current_left) >> 7);
    voice.ramp_frames =
        (voice.ramp_inc_left != 0 || voice.ramp_inc_right != 0) ? CLASSIC_RAMP_FRAMES : 0;
}

}  // namespace tolka
