// The tracker profile (profile.h): its steps for a channel's row and ticks,
// its dispatch tables and the effect handlers in which it differs from the
// classic behaviour. Internal to the player.
#pragma once

#include <cstdint>
#include <span>

#include "player/effects/effect_handlers.h"

namespace tolka {

// Channel::tremor_count in the tracker profile: the phase, whether the last
// tick muted the note, and the ticks left in the phase.
constexpr uint8_t TREMOR_ON = 0x80;
constexpr uint8_t TREMOR_MUTED = 0x40;
constexpr uint8_t TREMOR_TICKS = 0x3F;

// The hooks of the channel step (tracker_cell.cpp; song/rule_set.h).
void tracker_read_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                       CellReading& reading);
void tracker_carry_over(Channel& channel, const PatternCell& cell, const CellReading& reading);
void tracker_start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading, const Sample& sample);
void tracker_take_instrument(Channel& channel, const PatternCell& cell, const CellReading& reading,
                             const Instrument& instrument, const Sample& sample);
void tracker_column_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading);
void tracker_column_tick(PlayerState& state, Channel& channel, uint8_t volume_byte);
void tracker_finish_step(PlayerState& state, Channel& channel, const PatternCell& cell,
                         int32_t volume_before);

extern const RuleSet tracker_rules;

// The tracker's pan law: each side's gain is the square root of its share.
void square_root_pan_law(Voice& voice);
// The frequency of a period: 0 Hz for period 0 (a channel no note has
// tuned); with linear periods, 40 Hz only when the heard period (the period
// minus the offset) is not positive (tracker_periods.cpp).
uint32_t tracker_period_frequency(const PlayerState& state, int32_t period, int32_t period_offset);
// Sets a voice's ramp: 5 ms for a set volume or a note's start or end,
// else across the tick (tracker_ramp.cpp).
void start_tracker_ramp(const PlayerState& state, Voice& voice);

// The tracker profile's rows over the shared tables (tracker_table.cpp).
extern const std::span<const TableRow<RowEffectHandler>> tracker_row_rows;
extern const std::span<const TableRow<TickEffectHandler>> tracker_tick_rows;
extern const std::span<const TableRow<RowEffectHandler>> tracker_extended_rows;

// The tracker profile's tables, laid out as those of effects.h.
extern const RowEffectTable tracker_row_effect_table;
extern const TickEffectTable tracker_tick_effect_table;
extern const ExtendedEffectTable tracker_extended_effect_table;

// --- Named steps of the tracker profile ---
// Key-off: releases the key; without a volume envelope the volume drops to 0
// at once, and a later volume or instrument makes the note heard again
// while the fade-out goes on.
void tracker_key_off(Channel& channel, const Instrument& instrument);
// The period of note index n with the finetune's lower three bits dropped.
int32_t tracker_note_period(const PlayerState& state, int32_t n, int32_t finetune);
// Vibrato and tremolo with the tracker's depths, directions and waves.
void tracker_vibrato_step(const PlayerState& state, Channel& channel);
void tracker_tremolo_step(Channel& channel);
// Tone portamento in the direction chosen when its target was set.
void tracker_tone_portamento_step(const PlayerState& state, Channel& channel);
// With glissando on, makes the channel heard at the semitone nearest to its
// period.
void round_to_semitone(const PlayerState& state, Channel& channel);
// A note muted by tremor stays muted, also past the tremor's rows, until
// something sets the volume (`volume_before` is the volume at the tick's
// start) or an instrument resets the tremor.
void hold_tremor_mute(Channel& channel, int32_t volume_before);
// Sets the tone portamento's target and direction (a note beside 3, 5 or Fx).
void tracker_set_portamento_target(Channel& channel, int32_t target);
// A break or loop to a row that the pattern does not have: the row is kept
// and heard as an empty one, and the next pattern follows it.
void tracker_bound_row(PlayerState& state, const Pattern& pattern);
// One tick of each of the instrument's envelopes that is switched on,
// counted the tracker's way, with a volume update on every tick
// (tracker_envelopes.cpp).
void tracker_step_envelopes(Channel& channel, const Instrument& instrument);
// The key-off's part in the volume envelope: a held sustain point is met
// again on the next step, released.
void tracker_release_volume_envelope(Channel& channel, const Instrument& instrument);

// --- Handlers that differ from the classic ones ---
void tracker_row_portamento_up(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_portamento_down(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_tone_portamento(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_vibrato(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_tone_portamento_volume_slide(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_vibrato_volume_slide(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_sample_offset(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_extended(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_tremor(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_retrigger(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_glissando(PlayerState&, Channel&, const RowEffectArgs&);
// Cxx: a set volume, heard within 5 ms (UPDATE_QUICK_RAMP).
void tracker_row_set_volume(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_multi_retrig(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_fine_volume_slide_up(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_fine_volume_slide_down(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_pattern_loop(PlayerState&, Channel&, const RowEffectArgs&);
void tracker_row_set_envelope_position(PlayerState&, Channel&, const RowEffectArgs&);

void tracker_tick_arpeggio(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_portamento_down(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_tone_portamento(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_vibrato(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_tone_portamento_volume_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_vibrato_volume_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_tremolo(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_extended(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_key_off(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_multi_retrig(PlayerState&, Channel&, const TickEffectArgs&);
void tracker_tick_tremor(PlayerState&, Channel&, const TickEffectArgs&);

}  // namespace tolka
