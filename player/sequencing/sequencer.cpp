// The tick step: takes the planned position at tick 0, processes the row or
// the tick, plans the next row and counts the ticks of the row.
#include "player/sequencing/sequencer.h"

#include <cstdint>

namespace tolka {

namespace {

// False when the row before was the last of a no-loop song.
bool take_planned_position(PlayerState& state) {
    const int32_t order = state.next_order.exchange(-1);
    const int32_t row = state.next_row.exchange(-1);
    if (order == SONG_END_PLANNED) return false;
    if (order >= 0) {
        state.order = order;
        state.pattern_start_row = 0;  // a change of pattern uses up a carried loop row
    }
    if (row >= 0) state.row = row;
    return true;
}

// Plans the row after the current one when no effect of the row asked for a
// jump. A next pattern starts at pattern_start_row, which only the tracker
// profile's pattern loop sets (it stays 0 in the classic profile).
void plan_next_row(PlayerState& state, const Pattern& pattern) {
    if (state.next_row.load() != -1) return;
    if (state.row + 1 < pattern.rows) {
        state.next_row = state.row + 1;
        return;
    }
    if (state.order + 1 < state.song.song_length) {
        state.next_order = state.order + 1;
        state.next_row = state.pattern_start_row;
        return;
    }
    if (state.no_loop) {
        state.next_order = SONG_END_PLANNED;
        return;
    }
    const uint16_t restart = state.song.restart_position;
    state.next_order = restart < state.song.song_length ? restart : 0;
    state.next_row = state.pattern_start_row;
}

void advance_tick(PlayerState& state) {
    ++state.tick;
    // speed 0 wraps after every tick: one row per tick, like speed 1.
    if (int64_t{state.tick} >= int64_t{state.speed} + state.pattern_delay_ticks) {
        state.tick = 0;
        state.pattern_delay_ticks = 0;
    }
}

}  // namespace

bool sequencer_step(PlayerState& state) {
    if (state.tick != 0) {
        process_tick(state);
    } else {
        if (!take_planned_position(state)) {
            // The last row has played all its ticks; nothing more is heard.
            if (state.on_song_end != nullptr) state.on_song_end(state);
            return false;
        }
        plan_next_row(state, *process_row(state));
    }
    // Read after the processing: a tempo set on this tick already sets its
    // length.
    state.samples_left = state.samples_per_tick;
    advance_tick(state);
    return true;
}

}  // namespace tolka
