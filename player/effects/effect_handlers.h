// The individual effect handlers behind the dispatch tables of effects.h,
// and the arithmetic they share. Internal to the effects files.
#pragma once

#include <cstdint>
#include <limits>

#include "player/effects/effects.h"

namespace tolka {

// Effects let volume, global volume, panning and period run without bounds.
// Such sums are formed in 64 bits and stored saturated to the 32-bit range,
// so a value that has run far away stays at the far end instead of wrapping
// to the opposite sign (see docs/deviations.md).
inline int32_t saturate_int32(int64_t value) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    if (value < lowest) return static_cast<int32_t>(lowest);
    if (value > highest) return static_cast<int32_t>(highest);
    return static_cast<int32_t>(value);
}

inline int32_t add_unbounded(int32_t value, int64_t change) {
    return saturate_int32(int64_t{value} + change);
}

inline uint8_t high_nibble(uint8_t value) {
    return value >> 4;
}
inline uint8_t low_nibble(uint8_t value) {
    return value & 0x0F;
}

// E5y's finetune: y steps of 1/8 semitone around E58, which changes nothing.
inline int8_t finetune_of_parameter(uint8_t y) {
    return static_cast<int8_t>((int32_t{y} - 8) * 16);
}

// A parameter memory keeps its value when the cell gives 0.
inline void remember(uint8_t& memory, uint8_t value) {
    if (value != 0) memory = value;
}

// The volume slide of effect A, also the second half of effects 5 and 6.
void volume_slide_from_memory(Channel& channel);

// --- Tick-0 handlers ---
void row_portamento(PlayerState&, Channel&, const RowEffectArgs&);  // 1 and 2
void row_tone_portamento(PlayerState&, Channel&, const RowEffectArgs&);
void row_vibrato(PlayerState&, Channel&, const RowEffectArgs&);
void row_tone_portamento_volume_slide(PlayerState&, Channel&, const RowEffectArgs&);
void row_vibrato_volume_slide(PlayerState&, Channel&, const RowEffectArgs&);
void row_tremolo(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_panning(PlayerState&, Channel&, const RowEffectArgs&);
void row_sample_offset(PlayerState&, Channel&, const RowEffectArgs&);
void row_volume_slide(PlayerState&, Channel&, const RowEffectArgs&);
void row_position_jump(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_volume(PlayerState&, Channel&, const RowEffectArgs&);
void row_pattern_break(PlayerState&, Channel&, const RowEffectArgs&);
void row_extended(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_speed(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_global_volume(PlayerState&, Channel&, const RowEffectArgs&);
void row_global_volume_slide(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_envelope_position(PlayerState&, Channel&, const RowEffectArgs&);
void row_panning_slide(PlayerState&, Channel&, const RowEffectArgs&);
void row_multi_retrig(PlayerState&, Channel&, const RowEffectArgs&);
void row_tremor(PlayerState&, Channel&, const RowEffectArgs&);
void row_extra_fine_portamento(PlayerState&, Channel&, const RowEffectArgs&);

// --- Extended tick-0 handlers (E1..EE) ---
void row_fine_portamento_up(PlayerState&, Channel&, const RowEffectArgs&);
void row_fine_portamento_down(PlayerState&, Channel&, const RowEffectArgs&);
void row_vibrato_control(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_finetune(PlayerState&, Channel&, const RowEffectArgs&);
void row_pattern_loop(PlayerState&, Channel&, const RowEffectArgs&);
void row_tremolo_control(PlayerState&, Channel&, const RowEffectArgs&);
void row_set_panning_coarse(PlayerState&, Channel&, const RowEffectArgs&);
void row_fine_volume_slide_up(PlayerState&, Channel&, const RowEffectArgs&);
void row_fine_volume_slide_down(PlayerState&, Channel&, const RowEffectArgs&);
void row_note_delay(PlayerState&, Channel&, const RowEffectArgs&);
void row_pattern_delay(PlayerState&, Channel&, const RowEffectArgs&);

// --- Later-tick handlers ---
void tick_arpeggio(PlayerState&, Channel&, const TickEffectArgs&);
void tick_portamento_up(PlayerState&, Channel&, const TickEffectArgs&);
void tick_portamento_down(PlayerState&, Channel&, const TickEffectArgs&);
void tick_tone_portamento(PlayerState&, Channel&, const TickEffectArgs&);
void tick_vibrato(PlayerState&, Channel&, const TickEffectArgs&);
void tick_tone_portamento_volume_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tick_vibrato_volume_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tick_tremolo(PlayerState&, Channel&, const TickEffectArgs&);
void tick_volume_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tick_extended(PlayerState&, Channel&, const TickEffectArgs&);
void tick_global_volume_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tick_panning_slide(PlayerState&, Channel&, const TickEffectArgs&);
void tick_multi_retrig(PlayerState&, Channel&, const TickEffectArgs&);
void tick_tremor(PlayerState&, Channel&, const TickEffectArgs&);

// --- Later-tick parts of the extended effect ---
void tick_retrigger(PlayerState&, Channel&, uint8_t y);
void tick_note_cut(PlayerState&, Channel&, uint8_t y);
void tick_note_delay(PlayerState&, Channel&, uint8_t y, const PatternCell&, const Sample&);

}  // namespace tolka
