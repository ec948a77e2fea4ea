// The row step shared by every rule set: the current pattern's row, bounded
// by the rule set, and each channel's cell handed to the channel step
// (channel_step.cpp), on tick 0 and on the later ticks.
#include <algorithm>
#include <cstdint>

#include "player/sequencing/channel_step.h"
#include "player/sequencing/sequencer.h"

namespace tolka {

namespace {

const Pattern& current_pattern(const PlayerState& state) {
    return state.song.pattern_table[state.song.order_table[state.order]];
}

// The cells of a row past the pattern's end (a rule set's bound_row may
// keep such a row).
constexpr PatternCell EMPTY_ROW[MAX_CHANNELS] = {};

// The cells of the current row, or null when nothing of the row is to be
// processed (a pattern without cells, a song without channels).
const PatternCell* row_cells(const PlayerState& state, const Pattern& pattern) {
    if (pattern.cells == nullptr || state.song.channel_count == 0) return nullptr;
    if (state.row >= pattern.rows) return EMPTY_ROW;
    const int32_t row = std::max(state.row, 0);
    return pattern.cells + static_cast<size_t>(row) * state.song.channel_count;
}

}  // namespace

const Pattern* process_row(PlayerState& state) {
    const Pattern& pattern = current_pattern(state);
    state.rules->bound_row(state, pattern);
    const PatternCell* cells = row_cells(state, pattern);
    if (cells == nullptr) return &pattern;
    bool jump_in_row = false;
    for (uint32_t c = 0; c < state.song.channel_count; ++c) {
        channel_row(state, state.channel_states[c], cells[c], jump_in_row);
    }
    return &pattern;
}

void process_tick(PlayerState& state) {
    const PatternCell* cells = row_cells(state, current_pattern(state));
    if (cells == nullptr) return;
    for (uint32_t c = 0; c < state.song.channel_count; ++c) {
        channel_tick(state, state.channel_states[c], cells[c]);
    }
}

}  // namespace tolka
