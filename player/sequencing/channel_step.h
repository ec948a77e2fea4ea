// The channel step shared by every rule set: one channel's cell on tick 0
// and on the later ticks, calling the rule set's hooks (song/rule_set.h)
// where the rule sets differ.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

// Tick 0 of a row for one channel. `jump_in_row` is one flag for the whole
// row: set by B, read by D.
void channel_row(PlayerState& state, Channel& channel, const PatternCell& cell, bool& jump_in_row);
// A later tick of the row for one channel.
void channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell);

}  // namespace tolka
