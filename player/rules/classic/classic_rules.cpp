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
    .channel_row = classic_channel_row,
    .channel_tick = classic_channel_tick,
    .effects = &classic_effect_tables,
    .pan_law = linear_pan_law,
    .period_frequency = period_frequency,  // 40 Hz at or below period 0
    .start_ramp = start_classic_ramp,      // 128 frames
};

}  // namespace tolka
