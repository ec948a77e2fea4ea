// The rule sets by song format and playback profile. A song start chooses one; the stages
// of the player call through PlayerState::rules from then on.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

// Sets the state's profile and the rule set that plays its song: the song
// format's own (MOD, S3M, IT) or, for XM, the profile's.
void choose_rule_set(PlayerState& state, PlaybackProfile profile);

}  // namespace tolka
