// The tracker profile's dispatch tables: the classic tables with the
// tracker's own handlers in the rows where the two differ.
#include "player/rules/tracker/tracker.h"

namespace tolka {

// The rows are lists of their own, so that a rule set built on the
// tracker's (MOD) can put them over the shared tables itself: a table made
// from another translation unit's table at start-up could find it not yet
// made.
namespace {

constinit const TableRow<RowEffectHandler> ROW_ROWS[] = {
    {0x01, tracker_row_portamento_up},    // own memory
    {0x02, tracker_row_portamento_down},  // own memory
    {0x03, tracker_row_tone_portamento},  // the note sets the target
    {0x04, tracker_row_vibrato},          // no vibrato on tick 0
    {0x05, tracker_row_tone_portamento_volume_slide},
    {0x06, tracker_row_vibrato_volume_slide},   // no vibrato on tick 0
    {0x09, tracker_row_sample_offset},          // beside a note; past loop end stops
    {0x0C, tracker_row_set_volume},             // heard within 5 ms
    {0x0E, tracker_row_extended},               // the tracker's E table
    {0x15, tracker_row_set_envelope_position},  // L: the tracker's count
    {0x1B, tracker_row_multi_retrig},           // R counts per channel
    {0x1D, tracker_row_tremor},                 // T counts from the next tick
};

constinit const TableRow<TickEffectHandler> TICK_ROWS[] = {
    {0x00, tracker_tick_arpeggio},         // counted down from the row's end
    {0x02, tracker_tick_portamento_down},  // own memory
    {0x03, tracker_tick_tone_portamento},  // fixed direction, glissando
    {0x04, tracker_tick_vibrato},
    {0x05, tracker_tick_tone_portamento_volume_slide},
    {0x06, tracker_tick_vibrato_volume_slide},
    {0x07, tracker_tick_tremolo},
    {0x0E, tracker_tick_extended},  // E9 and EC (ED: the tick step)
    {0x14, nullptr},                // K: in the tick step, before envelopes
    {0x1B, tracker_tick_multi_retrig},
    {0x1D, tracker_tick_tremor},
};

constinit const TableRow<RowEffectHandler> EXTENDED_ROWS[] = {
    {0x3, tracker_row_glissando},               // rounds tone portamentos
    {0x5, nullptr},                             // the row step tunes the note beside E5
    {0x6, tracker_row_pattern_loop},            // its row carries into the next pattern
    {0x9, tracker_row_retrigger},               // E90 retriggers on tick 0
    {0xA, tracker_row_fine_volume_slide_up},    // own memory
    {0xB, tracker_row_fine_volume_slide_down},  // own memory
    {0xD, nullptr},                             // the row and tick steps delay the cell
};

}  // namespace

constinit const std::span<const TableRow<RowEffectHandler>> tracker_row_rows = ROW_ROWS;
constinit const std::span<const TableRow<TickEffectHandler>> tracker_tick_rows = TICK_ROWS;
constinit const std::span<const TableRow<RowEffectHandler>> tracker_extended_rows = EXTENDED_ROWS;

const RowEffectTable tracker_row_effect_table =
    with_rows(row_effect_table, ROW_EFFECT_FIRST, tracker_row_rows);
const TickEffectTable tracker_tick_effect_table =
    with_rows(tick_effect_table, 0, tracker_tick_rows);
const ExtendedEffectTable tracker_extended_effect_table =
    with_rows(extended_effect_table, 1, tracker_extended_rows);

// Through the rule set's own table: a rule set that reuses the tracker's
// steps (MOD) puts its rows over these.
void tracker_row_extended(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    dispatch_extended_effect(*state.rules->effects->extended, state, channel, args);
}

}  // namespace tolka
