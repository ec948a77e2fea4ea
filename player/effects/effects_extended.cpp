// The extended effect E: its tick-0 table and the small effects behind it.
#include <cstdint>

#include "player/effects/effect_handlers.h"

namespace tolka {

namespace {

constexpr uint8_t PANNING_STEP = 16;

}  // namespace

constinit const ExtendedEffectTable extended_effect_table = {
    row_fine_portamento_up,      // E1
    row_fine_portamento_down,    // E2
    nullptr,                     // E3 glissando control: not performed
    row_vibrato_control,         // E4
    row_set_finetune,            // E5
    row_pattern_loop,            // E6
    row_tremolo_control,         // E7
    row_set_panning_coarse,      // E8
    nullptr,                     // E9 retrigger: later ticks only
    row_fine_volume_slide_up,    // EA
    row_fine_volume_slide_down,  // EB
    nullptr,                     // EC note cut: later ticks only
    row_note_delay,              // ED
    row_pattern_delay,           // EE
};

void row_extended(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    dispatch_extended_effect(extended_effect_table, state, channel, args);
}

void tick_extended(PlayerState& state, Channel& channel, const TickEffectArgs& args) {
    switch (args.x) {
        case SUB_RETRIGGER:
            tick_retrigger(state, channel, args.y);
            break;
        case SUB_NOTE_CUT:
            tick_note_cut(state, channel, args.y);
            break;
        case SUB_NOTE_DELAY:
            tick_note_delay(state, channel, args.y, args.cell, args.sample);
            break;
        default:
            break;
    }
}

void row_fine_portamento_up(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.fine_up, args.y);
    channel.pitch.period =
        add_unbounded(channel.pitch.period, -4 * int64_t{channel.memory.fine_up});
}

void row_fine_portamento_down(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.fine_down, args.y);
    channel.pitch.period =
        add_unbounded(channel.pitch.period, 4 * int64_t{channel.memory.fine_down});
}

void row_vibrato_control(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.waves.control = static_cast<uint8_t>((channel.waves.control & 0xF0) | args.y);
}

void row_tremolo_control(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.waves.control = static_cast<uint8_t>((channel.waves.control & 0x0F) | (args.y << 4));
}

void row_set_finetune(PlayerState&, Channel&, const RowEffectArgs& args) {
    // The finetune lives in the song's Sample record, so it holds for every
    // later note of that sample until the song is loaded again. The shared
    // empty sample is left all zero: it stands for "no sample" in every song
    // and channel.
    if (&args.sample == &empty_sample) return;
    args.sample.finetune = finetune_of_parameter(args.y);
}

void row_set_panning_coarse(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.panning.value = PANNING_STEP * args.y;
    channel.flags |= UPDATE_PANNING;
}

// EA and EB share one signed memory, so EA0 and EB0 both repeat the last
// fine slide in the direction it had.
void row_fine_volume_slide_up(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.y != 0) channel.memory.fine_volume_slide = static_cast<int8_t>(-args.y);
    channel.volume.value =
        add_unbounded(channel.volume.value, -int64_t{channel.memory.fine_volume_slide});
}

void row_fine_volume_slide_down(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.y != 0) channel.memory.fine_volume_slide = static_cast<int8_t>(args.y);
    channel.volume.value =
        add_unbounded(channel.volume.value, -int64_t{channel.memory.fine_volume_slide});
}

}  // namespace tolka
