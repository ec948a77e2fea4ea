// The length of a tick from the song's tempo.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

// Frames per tick for a BPM: 120000 / bpm, 120000 for bpm 0.
void set_tempo(PlayerState& state, int32_t bpm);

}  // namespace tolka
