// The two dispatch tables that row and tick processing call by effect number,
// and the calls through any such table.
#include "player/effects/effect_handlers.h"

namespace tolka {

constinit const RowEffectTable row_effect_table = {
    row_portamento,                    // 0x01 portamento up
    row_portamento,                    // 0x02 portamento down
    row_tone_portamento,               // 0x03
    row_vibrato,                       // 0x04
    row_tone_portamento_volume_slide,  // 0x05
    row_vibrato_volume_slide,          // 0x06
    row_tremolo,                       // 0x07
    row_set_panning,                   // 0x08
    row_sample_offset,                 // 0x09
    row_volume_slide,                  // 0x0A
    row_position_jump,                 // 0x0B
    row_set_volume,                    // 0x0C
    row_pattern_break,                 // 0x0D
    row_extended,                      // 0x0E
    row_set_speed,                     // 0x0F
    row_set_global_volume,             // 0x10 G
    row_global_volume_slide,           // 0x11 H
    nullptr,                           // 0x12 I
    nullptr,                           // 0x13 J
    nullptr,                           // 0x14 K: row processing releases the key
    row_set_envelope_position,         // 0x15 L
    nullptr,                           // 0x16 M
    nullptr,                           // 0x17 N
    nullptr,                           // 0x18 O
    row_panning_slide,                 // 0x19 P
    nullptr,                           // 0x1A Q
    row_multi_retrig,                  // 0x1B R
    nullptr,                           // 0x1C S
    row_tremor,                        // 0x1D T
    nullptr,                           // 0x1E U
    nullptr,                           // 0x1F V
    nullptr,                           // 0x20 W
    row_extra_fine_portamento,         // 0x21 X
};

constinit const TickEffectTable tick_effect_table = {
    tick_arpeggio,                      // 0x00
    tick_portamento_up,                 // 0x01
    tick_portamento_down,               // 0x02
    tick_tone_portamento,               // 0x03
    tick_vibrato,                       // 0x04
    tick_tone_portamento_volume_slide,  // 0x05
    tick_vibrato_volume_slide,          // 0x06
    tick_tremolo,                       // 0x07
    nullptr,                            // 0x08 set panning
    nullptr,                            // 0x09 sample offset
    tick_volume_slide,                  // 0x0A
    nullptr,                            // 0x0B position jump
    nullptr,                            // 0x0C set volume
    nullptr,                            // 0x0D pattern break
    tick_extended,                      // 0x0E
    nullptr,                            // 0x0F set speed / tempo
    nullptr,                            // 0x10 G
    tick_global_volume_slide,           // 0x11 H
    nullptr,                            // 0x12 I
    nullptr,                            // 0x13 J
    nullptr,                            // 0x14 K
    nullptr,                            // 0x15 L
    nullptr,                            // 0x16 M
    nullptr,                            // 0x17 N
    nullptr,                            // 0x18 O
    tick_panning_slide,                 // 0x19 P
    nullptr,                            // 0x1A Q
    tick_multi_retrig,                  // 0x1B R
    nullptr,                            // 0x1C S
    tick_tremor,                        // 0x1D T
};

void dispatch_row_effect(const RowEffectTable& table, PlayerState& state, Channel& channel,
                         const PatternCell& cell, const Instrument& instrument, Sample& sample,
                         RowContext& context) {
    if (cell.effect < ROW_EFFECT_FIRST || cell.effect > ROW_EFFECT_LAST) return;
    const RowEffectHandler handler = table[cell.effect - 1];
    if (handler == nullptr) return;
    const RowEffectArgs args{
        cell.param, high_nibble(cell.param), low_nibble(cell.param), instrument, sample, context};
    handler(state, channel, args);
}

void dispatch_tick_effect(const TickEffectTable& table, PlayerState& state, Channel& channel,
                          const PatternCell& cell, const Sample& sample,
                          const Instrument& instrument) {
    if (cell.effect > TICK_EFFECT_LAST) return;
    const TickEffectHandler handler = table[cell.effect];
    if (handler == nullptr) return;
    const TickEffectArgs args{high_nibble(cell.param), low_nibble(cell.param), cell, sample,
                              instrument};
    handler(state, channel, args);
}

void dispatch_extended_effect(const ExtendedEffectTable& table, PlayerState& state,
                              Channel& channel, const RowEffectArgs& args) {
    // E0 and EF do nothing: only x = 1..14 have table entries.
    if (args.x < 1 || args.x > EXTENDED_EFFECT_COUNT) return;
    const RowEffectHandler handler = table[args.x - 1];
    if (handler != nullptr) handler(state, channel, args);
}

}  // namespace tolka
