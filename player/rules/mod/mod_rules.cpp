// The MOD rule set's record.
#include "player/rules/mod/mod_rules.h"

#include "player/effects/effects.h"
#include "player/mixing/volume_ramp.h"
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
    .channel_row = mod_channel_row,
    .channel_tick = mod_channel_tick,
    .effects = &mod_effect_tables,  // the tracker's with MOD's rows over them
    .pan_law = square_root_pan_law,
    .period_frequency = mod_period_frequency,  // the PAL clock
    .start_ramp = start_tracker_ramp,          // 5 ms, or across the tick
};

}  // namespace tolka
