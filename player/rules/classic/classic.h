// The classic rule set (the default playback profile): the steps it gives
// the RuleSet record. Its effect tables are the shared ones of effects.h.
// Internal to the player.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

extern const RuleSet classic_rules;

// A break or loop to a row that the pattern does not have plays row 0.
void classic_bound_row(PlayerState& state, const Pattern& pattern);
// The hooks of the channel step (classic_cell.cpp; song/rule_set.h).
void classic_read_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                       CellReading& reading);
void classic_carry_over(Channel& channel, const PatternCell& cell, const CellReading& reading);
void classic_start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading, const Sample& sample);
void classic_take_instrument(Channel& channel, const PatternCell& cell, const CellReading& reading,
                             const Instrument& instrument, const Sample& sample);
void classic_column_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading);
void classic_step_envelopes(Channel& channel, const Instrument& instrument);
// The gains fall linearly toward the far side.
void linear_pan_law(Voice& voice);
// Every change of gains in 128 frames.
void start_classic_ramp(const PlayerState& state, Voice& voice);

}  // namespace tolka
