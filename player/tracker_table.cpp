// The tracker profile's dispatch tables: the described handlers, with the
// tracker's own where the two differ.
#include "player/tracker.h"

namespace tolka {

const RowEffectHandler tracker_row_effect_table[ROW_EFFECT_LAST] = {
    tracker_row_portamento_up,                 // 0x01 own memory
    tracker_row_portamento_down,               // 0x02 own memory
    tracker_row_tone_portamento,               // 0x03 the note sets the target
    tracker_row_vibrato,                       // 0x04 no vibrato on tick 0
    tracker_row_tone_portamento_volume_slide,  // 0x05
    tracker_row_vibrato_volume_slide,          // 0x06 no vibrato on tick 0
    row_tremolo,                               // 0x07
    row_set_panning,                           // 0x08
    tracker_row_sample_offset,                 // 0x09 only beside a note; past the end stops
    row_volume_slide,                          // 0x0A
    row_position_jump,                         // 0x0B
    row_set_volume,                            // 0x0C
    row_pattern_break,                         // 0x0D
    tracker_row_extended,                      // 0x0E
    row_set_speed,                             // 0x0F
    row_set_global_volume,                     // 0x10 G
    row_global_volume_slide,                   // 0x11 H
    nullptr,                                   // 0x12 I
    nullptr,                                   // 0x13 J
    nullptr,                                   // 0x14 K: the row step keys off (K00)
    row_set_envelope_position,                 // 0x15 L
    nullptr,                                   // 0x16 M
    nullptr,                                   // 0x17 N
    nullptr,                                   // 0x18 O
    row_panning_slide,                         // 0x19 P
    nullptr,                                   // 0x1A Q
    row_multi_retrig,                          // 0x1B R
    nullptr,                                   // 0x1C S
    tracker_row_tremor,                        // 0x1D T: counts from the next tick
    nullptr,                                   // 0x1E U
    nullptr,                                   // 0x1F V
    nullptr,                                   // 0x20 W
    row_extra_fine_portamento,                 // 0x21 X
};

const TickEffectHandler tracker_tick_effect_table[TICK_EFFECT_LAST + 1] = {
    tracker_tick_arpeggio,                      // 0x00 counted down from the row's end
    tick_portamento_up,                         // 0x01
    tracker_tick_portamento_down,               // 0x02 own memory
    tracker_tick_tone_portamento,               // 0x03 fixed direction, glissando
    tracker_tick_vibrato,                       // 0x04
    tracker_tick_tone_portamento_volume_slide,  // 0x05
    tracker_tick_vibrato_volume_slide,          // 0x06
    tracker_tick_tremolo,                       // 0x07
    nullptr,                                    // 0x08 set panning
    nullptr,                                    // 0x09 sample offset
    tick_volume_slide,                          // 0x0A
    nullptr,                                    // 0x0B position jump
    nullptr,                                    // 0x0C set volume
    nullptr,                                    // 0x0D pattern break
    tracker_tick_extended,                      // 0x0E E9 and EC (ED: the tick step)
    nullptr,                                    // 0x0F set speed / tempo
    nullptr,                                    // 0x10 G
    tick_global_volume_slide,                   // 0x11 H
    nullptr,                                    // 0x12 I
    nullptr,                                    // 0x13 J
    tracker_tick_key_off,                       // 0x14 K: keys off on its tick
    nullptr,                                    // 0x15 L
    nullptr,                                    // 0x16 M
    nullptr,                                    // 0x17 N
    nullptr,                                    // 0x18 O
    tick_panning_slide,                         // 0x19 P
    nullptr,                                    // 0x1A Q
    tick_multi_retrig,                          // 0x1B R
    nullptr,                                    // 0x1C S
    tracker_tick_tremor,                        // 0x1D T
};

const RowEffectHandler tracker_extended_effect_table[EXTENDED_EFFECT_COUNT] = {
    row_fine_portamento_up,              // E1
    row_fine_portamento_down,            // E2
    tracker_row_glissando,               // E3 rounds tone portamentos to semitones
    row_vibrato_control,                 // E4
    nullptr,                             // E5: the row step tunes the note beside it
    row_pattern_loop,                    // E6
    row_tremolo_control,                 // E7
    row_set_panning_coarse,              // E8
    tracker_row_retrigger,               // E9: E90 retriggers on tick 0
    tracker_row_fine_volume_slide_up,    // EA own memory
    tracker_row_fine_volume_slide_down,  // EB own memory
    nullptr,                             // EC note cut: later ticks only
    nullptr,                             // ED: the row and tick steps delay the cell
    row_pattern_delay,                   // EE
};

void tracker_row_extended(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    if (args.x < 1 || args.x > EXTENDED_EFFECT_COUNT) return;
    const RowEffectHandler handler = tracker_extended_effect_table[args.x - 1];
    if (handler != nullptr) handler(state, channel, args);
}

}  // namespace tolka
