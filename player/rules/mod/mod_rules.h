// The MOD rule set: MOD songs played as their 4-channel Amiga tracker
// played them, whatever the profile. It runs the tracker profile's hooks of
// the channel step (the XM tracker read MODs much as the Amiga tracker played them)
// with its own effect rows, periods, clock and channel panning. Internal
// to the player.
#pragma once

#include "player/effects/effect_handlers.h"
#include "player/formats/mod/mod_format.h"
#include "player/song/player_state.h"

namespace tolka {

extern const RuleSet mod_rules;

// The tracker's hooks of the channel step, with the channel's own panning
// kept where a note or an instrument number would set the sample's.
void mod_start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                    const CellReading& reading, const Sample& sample);
void mod_take_instrument(Channel& channel, const PatternCell& cell, const CellReading& reading,
                         const Instrument& instrument, const Sample& sample);

// The frequency of a period (four times the Amiga's, as the XM tracker
// keeps them) at the PAL Amiga's clock; 0 Hz for an untuned channel.
uint32_t mod_period_frequency(const PlayerState& state, int32_t period, int32_t period_offset);

extern const RowEffectTable mod_row_effect_table;
extern const TickEffectTable mod_tick_effect_table;
extern const ExtendedEffectTable mod_extended_effect_table;

}  // namespace tolka
