// Effects on channel volume, global volume and panning: tremolo, volume
// slides, set volume, global volume, tremor, multi retrig and panning.
#include <algorithm>
#include <cstdint>

#include "player/effects/effect_handlers.h"

namespace tolka {

namespace {

constexpr int32_t PANNING_RIGHTMOST = 255;

int32_t retrig_minus_1(int32_t v) {
    return add_unbounded(v, -1);
}
int32_t retrig_minus_2(int32_t v) {
    return add_unbounded(v, -2);
}
int32_t retrig_minus_4(int32_t v) {
    return add_unbounded(v, -4);
}
int32_t retrig_minus_8(int32_t v) {
    return add_unbounded(v, -8);
}
int32_t retrig_minus_16(int32_t v) {
    return add_unbounded(v, -16);
}
int32_t retrig_two_thirds(int32_t v) {
    return static_cast<int32_t>(2 * int64_t{v} / 3);
}
int32_t retrig_half(int32_t v) {
    return v >> 1;
}
int32_t retrig_unchanged(int32_t v) {
    return v;
}
int32_t retrig_plus_1(int32_t v) {
    return add_unbounded(v, 1);
}
int32_t retrig_plus_2(int32_t v) {
    return add_unbounded(v, 2);
}
int32_t retrig_plus_4(int32_t v) {
    return add_unbounded(v, 4);
}
int32_t retrig_plus_8(int32_t v) {
    return add_unbounded(v, 8);
}
int32_t retrig_plus_16(int32_t v) {
    return add_unbounded(v, 16);
}
int32_t retrig_three_halves(int32_t v) {
    return saturate_int32((3 * int64_t{v}) >> 1);
}
int32_t retrig_double(int32_t v) {
    return saturate_int32(2 * int64_t{v});
}

}  // namespace

const RetrigVolumeOp retrig_volume_table[RETRIG_OP_COUNT] = {
    retrig_minus_1,    retrig_minus_2, retrig_minus_4,   retrig_minus_8,      retrig_minus_16,
    retrig_two_thirds, retrig_half,    retrig_unchanged, retrig_plus_1,       retrig_plus_2,
    retrig_plus_4,     retrig_plus_8,  retrig_plus_16,   retrig_three_halves, retrig_double,
};

void volume_slide_from_memory(Channel& channel) {
    const uint8_t up = high_nibble(channel.memory.volume_slide);
    const uint8_t down = low_nibble(channel.memory.volume_slide);
    // An upward slide wins; the low nibble counts only without it.
    channel.volume.value =
        add_unbounded(channel.volume.value, up != 0 ? int64_t{up} : -int64_t{down});
    channel.flags |= UPDATE_VOLUME;
}

void row_volume_slide(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.volume_slide, args.param);
}

void tick_volume_slide(PlayerState&, Channel& channel, const TickEffectArgs&) {
    volume_slide_from_memory(channel);
}

void row_tremolo(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.waves.tremolo_speed, args.x);
    remember(channel.waves.tremolo_depth, args.y);
}

void tick_tremolo(PlayerState&, Channel& channel, const TickEffectArgs&) {
    tremolo_step(channel);
}

void row_set_volume(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.volume.value = args.param;
}

void row_set_global_volume(PlayerState& state, Channel&, const RowEffectArgs& args) {
    state.global_volume = args.param;
}

void row_global_volume_slide(PlayerState& state, Channel&, const RowEffectArgs& args) {
    if (args.param != 0) state.global_volslide_memory = args.param;
}

void tick_global_volume_slide(PlayerState& state, Channel&, const TickEffectArgs&) {
    const auto memory = static_cast<uint8_t>(state.global_volslide_memory);
    const uint8_t up = high_nibble(memory);
    const uint8_t down = low_nibble(memory);
    state.global_volume =
        add_unbounded(state.global_volume, up != 0 ? int64_t{up} : -int64_t{down});
}

void tremor_step(Channel& channel) {
    channel.flags |= UPDATE_VOLUME;
    const uint8_t count = channel.waves.tremor_count;
    if (count > channel.waves.tremor_on)
        channel.volume.offset = saturate_int32(-int64_t{channel.volume.value});
    const auto period = static_cast<uint8_t>(channel.waves.tremor_on + channel.waves.tremor_off);
    channel.waves.tremor_count = count > period ? 0 : static_cast<uint8_t>(count + 1);
}

void row_tremor(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.param != 0) {
        channel.waves.tremor_on = args.x;
        channel.waves.tremor_off = args.y;
    }
    tremor_step(channel);
}

void tick_tremor(PlayerState&, Channel& channel, const TickEffectArgs&) {
    tremor_step(channel);
}

void row_multi_retrig(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.param == 0) return;
    channel.memory.retrig_volume_op = args.x;
    channel.memory.retrig_interval = args.y;
}

void tick_multi_retrig(PlayerState& state, Channel& channel, const TickEffectArgs&) {
    const int32_t interval = channel.memory.retrig_interval;
    if (interval == 0 || state.tick % interval != 0) return;
    channel.flags |= UPDATE_TRIGGER;
    const int32_t op = channel.memory.retrig_volume_op;
    if (op < 1 || op > RETRIG_OP_COUNT) return;
    channel.volume.value = retrig_volume_table[op - 1](channel.volume.value);
    channel.flags |= UPDATE_VOLUME;
}

void row_set_panning(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.panning.value = args.param;
    channel.flags |= UPDATE_PANNING;
}

void row_panning_slide(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.param == 0) return;
    channel.memory.panning_slide = args.param;
    channel.flags |= UPDATE_PANNING;
}

void tick_panning_slide(PlayerState&, Channel& channel, const TickEffectArgs&) {
    const uint8_t right = high_nibble(channel.memory.panning_slide);
    const uint8_t left = low_nibble(channel.memory.panning_slide);
    // Bounded on the side it moves toward only: a panning above 255 (left by
    // the volume column) jumps to 255 when sliding right but slides left from
    // where it is.
    if (right != 0) {
        channel.panning.value =
            std::min(add_unbounded(channel.panning.value, right), PANNING_RIGHTMOST);
    } else {
        channel.panning.value = std::max(add_unbounded(channel.panning.value, -int64_t{left}), 0);
    }
    channel.flags |= UPDATE_PANNING;
}

}  // namespace tolka
