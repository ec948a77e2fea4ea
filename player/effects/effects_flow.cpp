// Effects that steer the song position and its timing: position jump,
// pattern break, speed and tempo, pattern loop and pattern delay.
#include <cstdint>

#include "player/effects/effect_handlers.h"
#include "player/song/tempo.h"

namespace tolka {

namespace {

constexpr uint8_t LAST_SPEED_PARAM = 31;

int32_t order_or_start(const PlayerState& state, int32_t order) {
    return order < state.song.song_length ? order : 0;
}

}  // namespace

void row_position_jump(PlayerState& state, Channel&, const RowEffectArgs& args) {
    state.next_order.store(order_or_start(state, args.param));
    state.next_row.store(0);
    *args.row.jump_in_row = true;
}

void row_pattern_break(PlayerState& state, Channel&, const RowEffectArgs& args) {
    state.next_row.store(10 * args.x + args.y);
    // A jump earlier in the row has chosen the order already.
    if (!*args.row.jump_in_row) state.next_order.store(order_or_start(state, state.order + 1));
}

void row_set_speed(PlayerState& state, Channel&, const RowEffectArgs& args) {
    if (args.param <= LAST_SPEED_PARAM) {
        state.speed = args.param;
    } else {
        set_tempo(state, args.param);
    }
}

void row_pattern_loop(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    if (args.y == 0) {
        channel.memory.loop_row = state.row;
        return;
    }
    if (channel.memory.loop_count == 0) {
        channel.memory.loop_count = static_cast<int8_t>(args.y);
    } else {
        channel.memory.loop_count = static_cast<int8_t>(channel.memory.loop_count - 1);
        if (channel.memory.loop_count == 0) return;
    }
    state.next_row.store(channel.memory.loop_row);
}

void row_pattern_delay(PlayerState& state, Channel&, const RowEffectArgs& args) {
    state.pattern_delay_ticks = args.y * state.speed;
}

}  // namespace tolka
