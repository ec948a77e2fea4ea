// The MOD rule set's record.
#include "player/rules/mod/mod_rules.h"

#include "player/effects/effects.h"
#include "player/mixing/volume_ramp.h"
#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

constinit const EffectTables mod_effect_tables{
    &tracker_row_effect_table,
    &tracker_tick_effect_table,
    &tracker_extended_effect_table,
};

}  // namespace

constinit const RuleSet mod_rules{
    .pattern_header_sized_by_field = false,  // no pattern headers
    .bound_row = tracker_bound_row,
    .channel_row = tracker_channel_row,
    .channel_tick = tracker_channel_tick,
    .effects = &mod_effect_tables,
    .pan_law = square_root_pan_law,
    .period_frequency = tracker_period_frequency,
    .start_ramp = start_tracker_ramp,
};

}  // namespace tolka
