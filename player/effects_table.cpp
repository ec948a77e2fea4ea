// The two dispatch tables that row and tick processing call by effect number.
#include "player/effect_handlers.h"

namespace tolka {

const RowEffectHandler row_effect_table[ROW_EFFECT_LAST] = {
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

const TickEffectHandler tick_effect_table[TICK_EFFECT_LAST + 1] = {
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

}  // namespace tolka
