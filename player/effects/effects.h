// Pattern effects and volume-column commands, dispatched by number through
// tables of handlers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "player/song/player_state.h"

namespace tolka {

// What row processing hands to a tick-0 handler besides the channel.
struct RowContext {
    int32_t saved_period;  // channel values from before this row (note delay)
    int32_t saved_volume;
    int32_t saved_panning;
    bool* jump_in_row;        // one flag for the whole row: set by B, read by D
    uint8_t volume_byte = 0;  // the cell's volume column (the tracker's R reads it)
};

struct RowEffectArgs {
    uint8_t param;
    uint8_t x;
    uint8_t y;
    const Instrument& instrument;
    Sample& sample;  // E5 writes the finetune into the sample itself
    RowContext& row;
};

using RowEffectHandler = void (*)(PlayerState&, Channel&, const RowEffectArgs&);
// What the tick step hands to a later-tick handler besides the channel.
struct TickEffectArgs {
    uint8_t x;  // the parameter's high nibble
    uint8_t y;  // and its low nibble
    const PatternCell& cell;
    const Sample& sample;
    const Instrument& instrument;
};

using TickEffectHandler = void (*)(PlayerState&, Channel&, const TickEffectArgs&);
// A multi-retrig volume operation: the new channel volume from the old one.
using RetrigVolumeOp = int32_t (*)(int32_t volume);

constexpr int ROW_EFFECT_FIRST = 0x01;
constexpr int ROW_EFFECT_LAST = 0x21;
constexpr int TICK_EFFECT_LAST = 0x1D;
constexpr int EXTENDED_EFFECT_COUNT = 14;  // E1..EE
constexpr int RETRIG_OP_COUNT = 15;        // R's x = 1..15

// The notes and effects that the row steps look at by name.
constexpr uint8_t LAST_NOTE = 96;  // notes 1..96; 97 and above key off
constexpr uint8_t KEY_OFF_NOTE = 97;
constexpr uint8_t EFFECT_TONE_PORTAMENTO = 0x03;
constexpr uint8_t EFFECT_TONE_PORTAMENTO_VOLSLIDE = 0x05;
constexpr uint8_t EFFECT_VIBRATO = 0x04;
constexpr uint8_t EFFECT_VIBRATO_VOLSLIDE = 0x06;
constexpr uint8_t EFFECT_TREMOLO = 0x07;
constexpr uint8_t EFFECT_EXTENDED = 0x0E;
constexpr uint8_t EFFECT_KEY_OFF = 0x14;
constexpr uint8_t EFFECT_MULTI_RETRIG = 0x1B;
constexpr uint8_t EFFECT_TREMOR = 0x1D;
constexpr uint8_t EFFECT_EXTRA_FINE_PORTAMENTO = 0x21;
// The extended effect's x.
constexpr uint8_t SUB_FINE_PORTAMENTO_UP = 0x1;
constexpr uint8_t SUB_FINE_PORTAMENTO_DOWN = 0x2;
constexpr uint8_t SUB_SET_FINETUNE = 0x5;
constexpr uint8_t SUB_RETRIGGER = 0x9;
constexpr uint8_t SUB_NOTE_CUT = 0xC;
constexpr uint8_t SUB_NOTE_DELAY = 0xD;

inline bool is_note(uint8_t note) {
    return note >= 1 && note <= LAST_NOTE;
}

// Tick-0 table indexed by effect - 1 (effects 1..0x21); null entries do nothing.
using RowEffectTable = std::array<RowEffectHandler, ROW_EFFECT_LAST>;
// Later-tick table indexed by effect (effects 0..0x1D); null entries do nothing.
using TickEffectTable = std::array<TickEffectHandler, TICK_EFFECT_LAST + 1>;
// Tick-0 table of the extended effect E, indexed by x - 1 (x = 1..14).
using ExtendedEffectTable = std::array<RowEffectHandler, EXTENDED_EFFECT_COUNT>;

extern const RowEffectTable row_effect_table;
extern const TickEffectTable tick_effect_table;
extern const ExtendedEffectTable extended_effect_table;

// A rule set's three tables (RuleSet::effects).
struct EffectTables {
    const RowEffectTable* row;
    const TickEffectTable* tick;
    const ExtendedEffectTable* extended;
};

// One row of a table that overrides another: the effect number (or the
// extended effect's x) and its handler.
template <typename Handler>
struct TableRow {
    size_t number;
    Handler handler;
};

// `base`, whose first slot holds effect number `first`, with the given rows
// put in place of its own.
template <typename Handler, size_t N>
std::array<Handler, N> with_rows(const std::array<Handler, N>& base, size_t first,
                                 std::span<const TableRow<Handler>> rows) {
    std::array<Handler, N> table = base;
    for (const TableRow<Handler>& row : rows) table.at(row.number - first) = row.handler;
    return table;
}
template <typename Handler, size_t N>
std::array<Handler, N> with_rows(const std::array<Handler, N>& base, size_t first,
                                 std::initializer_list<TableRow<Handler>> rows) {
    return with_rows(base, first, std::span<const TableRow<Handler>>(rows.begin(), rows.size()));
}

// Runs the cell's effect on tick 0 or on a later tick through `table`.
void dispatch_row_effect(const RowEffectTable& table, PlayerState& state, Channel& channel,
                         const PatternCell& cell, const Instrument& instrument, Sample& sample,
                         RowContext& context);
void dispatch_tick_effect(const TickEffectTable& table, PlayerState& state, Channel& channel,
                          const PatternCell& cell, const Sample& sample,
                          const Instrument& instrument);
// Runs the extended effect of `args` (E1..EE) through `table`.
void dispatch_extended_effect(const ExtendedEffectTable& table, PlayerState& state,
                              Channel& channel, const RowEffectArgs& args);
// Multi-retrig volume operations indexed by x - 1 (x = 1..15).
extern const RetrigVolumeOp retrig_volume_table[RETRIG_OP_COUNT];

void volume_column_row(PlayerState& state, Channel& channel, uint8_t volume_byte);
void volume_column_tick(PlayerState& state, Channel& channel, uint8_t volume_byte);

// The vibrato and tremolo wave at `position` (0..63) scaled by depth / 32
// (rounded toward minus infinity); advances `position` by `speed` mod 64.
// waveform: 0 sine, 1 ramp down, 2 and 3 square.
int32_t waveform_value(uint8_t& position, uint8_t speed, int32_t depth, uint8_t waveform);
void vibrato_step(Channel& channel);
void tremolo_step(Channel& channel);
void tone_portamento_step(Channel& channel);
void tremor_step(Channel& channel);

}  // namespace tolka
