// The classic rule set's pan law (RuleSet::pan_law): the gains fall
// linearly toward the far side.
#include <cstdint>

#include "player/rules/classic/classic.h"

namespace tolka {

void linear_pan_law(Voice& voice) {
    voice.target_right = static_cast<int32_t>(int64_t{voice.volume} * voice.panning / 255);
    voice.target_left = static_cast<int32_t>(int64_t{voice.volume} * (255 - voice.panning) / 255);
}

}  // namespace tolka
