// The tracker rule set's record.
#include "player/mixing/volume_ramp.h"
#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

constinit const EffectTables tracker_effect_tables{
    &tracker_row_effect_table,
    &tracker_tick_effect_table,
    &tracker_extended_effect_table,
};

}  // namespace

constinit const RuleSet tracker_rules{
    .pattern_header_sized_by_field = true,
    .bound_row = tracker_bound_row,  // an empty row, then the next pattern
    .effects = &tracker_effect_tables,
    .delay_holds_cell = true,                    // EDx reads the whole cell on its tick
    .read_note = tracker_read_note,              // K00 is a key-off; notes out of range are dropped
    .carry_over = tracker_carry_over,            // tremolo and vibrato held on tick 0
    .start_note = tracker_start_note,            // the finetune's lower bits dropped
    .take_instrument = tracker_take_instrument,  // the key-off, then the instrument
    .column_row = tracker_column_row,
    .column_tick = tracker_column_tick,
    .step_envelopes = tracker_step_envelopes,  // the tracker's count
    .key_off_tick = tracker_tick_key_off,      // before the envelope step
    .finish_step = tracker_finish_step,        // 0..64, 16-bit periods, tremor's mute
    .pan_law = square_root_pan_law,
    .period_frequency = tracker_period_frequency,  // 0 Hz for an untuned channel
    .start_ramp = start_tracker_ramp,              // 5 ms, or across the tick
};

}  // namespace tolka
