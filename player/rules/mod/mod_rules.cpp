// The MOD rule set's record.
#include "player/rules/mod/mod_rules.h"

#include "player/effects/effects.h"
#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

constinit const EffectTables mod_effect_tables{
    &mod_row_effect_table,
    &mod_tick_effect_table,
    &mod_extended_effect_table,
};

}  // namespace

constinit const RuleSet mod_rules{
    .pattern_header_sized_by_field = false,  // no pattern headers
    .bound_row = tracker_bound_row,          // an empty row, then the next pattern
    .effects = &mod_effect_tables,           // the tracker's with MOD's rows over them
    .delay_holds_cell = true,
    .read_note = tracker_read_note,
    .carry_over = tracker_carry_over,
    .start_note = mod_start_note,            // the channel keeps its own panning
    .take_instrument = mod_take_instrument,  // the channel keeps its own panning
    .column_row = tracker_column_row,
    .column_tick = tracker_column_tick,
    .step_envelopes = tracker_step_envelopes,
    .key_off_tick = tracker_tick_key_off,
    .finish_step = tracker_finish_step,
    .pan_law = square_root_pan_law,
    .period_frequency = mod_period_frequency,  // the PAL clock
    .start_ramp = start_tracker_ramp,          // 5 ms, or across the tick
};

}  // namespace tolka
