// The MOD rule set: how MOD songs play, whatever the profile. Internal to
// the player.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

extern const RuleSet mod_rules;

}  // namespace tolka
