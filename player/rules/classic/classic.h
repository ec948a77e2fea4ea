// The classic rule set (the default playback profile): the steps it gives
// the RuleSet record. Its effect tables are the shared ones of effects.h.
// Internal to the player.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

extern const RuleSet classic_rules;

// A break or loop to a row that the pattern does not have plays row 0.
void classic_bound_row(PlayerState& state, const Pattern& pattern);
// Tick 0 of a row for one channel, and a later tick (classic_row.cpp).
void classic_channel_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                         bool& jump_in_row);
void classic_channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell);
// The gains fall linearly toward the far side.
void linear_pan_law(Voice& voice);
// Every change of gains in 128 frames.
void start_classic_ramp(const PlayerState& state, Voice& voice);

}  // namespace tolka
