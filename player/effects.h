// Pattern effects and volume-column commands, dispatched by number through
// tables of handlers.
#pragma once

#include <cstdint>

#include "player/player_state.h"

namespace tolka {

// What row processing hands to a tick-0 handler besides the channel.
struct RowContext {
    int32_t saved_period;   // channel values from before this row (note delay)
    int32_t saved_volume;
    int32_t saved_panning;
    bool* jump_in_row;      // one flag for the whole row: set by B, read by D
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

constexpr int ROW_EFFECT_FIRST = 0x01;
constexpr int ROW_EFFECT_LAST = 0x21;
constexpr int TICK_EFFECT_LAST = 0x1D;

// Tick-0 table indexed by effect - 1 (effects 1..0x21); null entries do nothing.
extern const RowEffectHandler row_effect_table[ROW_EFFECT_LAST];
// Later-tick table indexed by effect (effects 0..0x1D); null entries do nothing.
extern const TickEffectHandler tick_effect_table[TICK_EFFECT_LAST + 1];

void volume_column_row(PlayerState& state, Channel& channel, uint8_t volume_byte);
void volume_column_tick(PlayerState& state, Channel& channel, uint8_t volume_byte);

}  // namespace tolka
