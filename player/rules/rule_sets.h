// The rule sets by playback profile. A song start chooses one; the stages
// of the player call through PlayerState::rules from then on.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

// Sets the state's profile and the rule set that plays it.
void choose_rule_set(PlayerState& state, PlaybackProfile profile);

}  // namespace tolka
