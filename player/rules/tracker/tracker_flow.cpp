// The tracker profile's song flow: a pattern loop's row carried into the
// next pattern, and a row that the pattern does not have.
#include <cstdint>

#include "player/rules/tracker/tracker.h"

namespace tolka {

void tracker_row_pattern_loop(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    row_pattern_loop(state, channel, args);
    // A loop that jumps leaves its row as the row at which the next pattern
    // starts, should this one play out (after the loop's last pass, say).
    if (args.y != 0 && channel.memory.loop_count != 0)
        state.pattern_start_row = channel.memory.loop_row;
}

void tracker_bound_row(PlayerState& state, const Pattern&) {
    // A row past the pattern's end is heard as an empty row (row_cells),
    // after which the next pattern follows.
    if (state.row < 0) state.row = 0;
}

}  // namespace tolka
