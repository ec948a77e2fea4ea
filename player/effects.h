// Pattern effects and volume-column commands, dispatched by number through
// tables of handlers.
#pragma once

#include <cstdint>

#include "player/player_state.h"

namespace tolka {

// What row processing hands to a tick-0 handler besides the channel.
struct RowContext {
    int32_t saved_period;  // channel values from before this row (note delay)
    int32_t saved_volume;
    int32_t saved_panning;
    bool* jump_in_row;  // one flag for the whole row: set by B, read by D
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
using TickEffectHandler = void (*)(PlayerState&, Channel&, uint8_t x, uint8_t y,
                                   const PatternCell& cell, const Sample& sample,
                                   const Instrument& instrument);
// A multi-retrig volume operation: the new channel volume from the old one.
using RetrigVolumeOp = int32_t (*)(int32_t volume);

constexpr int ROW_EFFECT_FIRST = 0x01;
constexpr int ROW_EFFECT_LAST = 0x21;
constexpr int TICK_EFFECT_LAST = 0x1D;
constexpr int EXTENDED_EFFECT_COUNT = 14;  // E1..EE
constexpr int RETRIG_OP_COUNT = 15;        // R's x = 1..15

// Tick-0 table indexed by effect - 1 (effects 1..0x21); null entries do nothing.
extern const RowEffectHandler row_effect_table[ROW_EFFECT_LAST];
// Later-tick table indexed by effect (effects 0..0x1D); null entries do nothing.
extern const TickEffectHandler tick_effect_table[TICK_EFFECT_LAST + 1];
// Tick-0 table of the extended effect E, indexed by x - 1 (x = 1..14).
extern const RowEffectHandler extended_effect_table[EXTENDED_EFFECT_COUNT];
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
