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
    .channel_row = tracker_channel_row,
    .channel_tick = tracker_channel_tick,
    .effects = &tracker_effect_tables,
    .pan_law = square_root_pan_law,
    .period_frequency = tracker_period_frequency,  // 0 Hz for an untuned channel
    .start_ramp = start_tracker_ramp,              // 5 ms, or across the tick
};

}  // namespace tolka
