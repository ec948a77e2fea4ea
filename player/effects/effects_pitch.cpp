// Effects that move the pitch: arpeggio, the portamentos, vibrato and
// extra-fine portamento.
#include <algorithm>
#include <cstdint>

#include "player/effects/effect_handlers.h"
#include "player/modulation/modulation.h"

namespace tolka {

namespace {

constexpr int32_t LOWEST_SLIDE_PERIOD = 1;

void clear_trigger(Channel& channel) {
    channel.flags &= static_cast<uint8_t>(~UPDATE_TRIGGER);
}

// Portamento up and down keep the period at 1 or more; only down can grow it.
void slide_period(Channel& channel, int64_t change) {
    const int64_t slid = int64_t{channel.pitch.period} + change;
    channel.pitch.period = saturate_int32(std::max<int64_t>(slid, LOWEST_SLIDE_PERIOD));
    channel.pitch.offset = 0;
    channel.flags |= UPDATE_PITCH;
}

}  // namespace

void tone_portamento_step(Channel& channel) {
    channel.flags |= UPDATE_PITCH;
    const int32_t speed = 4 * int32_t{channel.pitch.porta_speed};
    const int64_t period = channel.pitch.period;
    if (period > channel.pitch.porta_target) {
        channel.pitch.period =
            static_cast<int32_t>(std::max<int64_t>(period - speed, channel.pitch.porta_target));
    } else {
        channel.pitch.period =
            static_cast<int32_t>(std::min<int64_t>(period + speed, channel.pitch.porta_target));
    }
}

void row_portamento(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.porta, args.param);
}

void tick_portamento_up(PlayerState&, Channel& channel, const TickEffectArgs&) {
    slide_period(channel, -4 * int64_t{channel.memory.porta});
}

void tick_portamento_down(PlayerState&, Channel& channel, const TickEffectArgs&) {
    slide_period(channel, 4 * int64_t{channel.memory.porta});
}

void row_tone_portamento(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.pitch.porta_speed, args.param);
    channel.pitch.porta_target = channel.pitch.note_period;
    clear_trigger(channel);
}

void tick_tone_portamento(PlayerState&, Channel& channel, const TickEffectArgs&) {
    tone_portamento_step(channel);
}

void row_tone_portamento_volume_slide(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.volume_slide, args.param);
    channel.pitch.porta_target = channel.pitch.note_period;
    clear_trigger(channel);
}

void tick_tone_portamento_volume_slide(PlayerState&, Channel& channel, const TickEffectArgs&) {
    tone_portamento_step(channel);
    volume_slide_from_memory(channel);
}

void row_vibrato(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.waves.vibrato_speed, args.x);
    if (args.y != 0) channel.waves.vibrato_depth = static_cast<int8_t>(args.y);
    vibrato_step(channel);
}

void tick_vibrato(PlayerState&, Channel& channel, const TickEffectArgs&) {
    vibrato_step(channel);
}

void row_vibrato_volume_slide(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.volume_slide, args.param);
    vibrato_step(channel);
}

void tick_vibrato_volume_slide(PlayerState&, Channel& channel, const TickEffectArgs&) {
    vibrato_step(channel);
    volume_slide_from_memory(channel);
}

void tick_arpeggio(PlayerState& state, Channel& channel, const TickEffectArgs& args) {
    if (args.cell.param == 0) return;
    const int32_t step = state.tick % 3;
    const int32_t semitones = step == 1 ? args.x : step == 2 ? args.y : 0;
    if (state.song.flags & LINEAR_PERIODS) {
        channel.pitch.offset = LINEAR_PERIOD_SEMITONE * semitones;
    } else {
        const int32_t note = channel.note.effective;
        channel.pitch.offset = amiga_period(note + semitones, args.sample.finetune) -
                               amiga_period(note, args.sample.finetune);
    }
    channel.flags |= UPDATE_PITCH;
}

void row_extra_fine_portamento(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.x == 1) {
        remember(channel.memory.xfine_up, args.y);
        channel.pitch.period =
            add_unbounded(channel.pitch.period, -int64_t{channel.memory.xfine_up});
    } else if (args.x == 2) {
        remember(channel.memory.xfine_down, args.y);
        channel.pitch.period = add_unbounded(channel.pitch.period, channel.memory.xfine_down);
    }
}

}  // namespace tolka
