// The classic rule set's record.
#include "player/effects/effects.h"
#include "player/modulation/modulation.h"
#include "player/rules/classic/classic.h"

namespace tolka {

namespace {

constinit const EffectTables classic_effect_tables{
    &row_effect_table,
    &tick_effect_table,
    &extended_effect_table,
};

}  // namespace

constinit const RuleSet classic_rules{
    .pattern_header_sized_by_field = false,  // 9 bytes
    .bound_row = classic_bound_row,          // row 0
    .effects = &classic_effect_tables,
    .delay_holds_cell = false,  // EDx is an effect of the tables
    .read_note = classic_read_note,
    .carry_over = classic_carry_over,  // a tremolo's end keeps its volume
    .start_note = classic_start_note,
    .take_instrument = classic_take_instrument,  // the resets, then the key-off
    .column_row = classic_column_row,
    .column_tick = volume_column_tick,
    .step_envelopes = classic_step_envelopes,
    .key_off_tick = nullptr,  // K acts on tick 0 only
    .finish_step = nullptr,   // no bounds
    .pan_law = linear_pan_law,
    .period_frequency = period_frequency,  // 40 Hz at or below period 0
    .start_ramp = start_classic_ramp,      // 128 frames
};

}  // namespace tolka
