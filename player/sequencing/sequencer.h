// The sequencer: walks the order list and the rows, one tick at a time.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

// Planned in next_order when a no-loop song has run off its last order: the
// last row still plays all its ticks, and the song ends at the tick 0 that
// would follow. A player_set_order in the meantime replaces it and the song
// goes on.
constexpr int32_t SONG_END_PLANNED = -2;

// Runs one tick. False when a no-loop song has played the last row of its
// last order to its last tick: the song-end hook has been called and there
// is no tick to mix.
bool sequencer_step(PlayerState& state);
// Tick 0 of the current row. A row at or beyond the pattern's row count is
// played as row 0 (state.row is set to 0); the tracker profile plays it as
// an empty row instead. Gives back the pattern used.
const Pattern* process_row(PlayerState& state);
void process_tick(PlayerState& state);

}  // namespace tolka
