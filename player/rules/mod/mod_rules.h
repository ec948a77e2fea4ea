// The MOD rule set: MOD songs played as their 4-channel Amiga tracker
// played them, whatever the profile. It runs the tracker profile's channel
// steps (the XM tracker read MODs much as the Amiga tracker played them)
// with its own effect rows, periods, clock and channel panning. Internal
// to the player.
#pragma once

#include "player/effects/effect_handlers.h"
#include "player/formats/mod/mod_format.h"
#include "player/song/player_state.h"

namespace tolka {

extern const RuleSet mod_rules;

// The channel steps: the tracker's, with the channel's own panning kept
// where an instrument number would set the sample's.
void mod_channel_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                     bool& jump_in_row);
void mod_channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell);

// The frequency of a period (four times the Amiga's, as the XM tracker
// keeps them) at the PAL Amiga's clock; 0 Hz for an untuned channel.
uint32_t mod_period_frequency(const PlayerState& state, int32_t period, int32_t period_offset);

extern const RowEffectTable mod_row_effect_table;
extern const TickEffectTable mod_tick_effect_table;
extern const ExtendedEffectTable mod_extended_effect_table;

}  // namespace tolka
