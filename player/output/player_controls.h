// The player calls that change a running song (pause, resume, master
// volume, order jump), on a given PlayerState. The operations of player.h
// apply them to the process-wide instance; the fuzz targets and tests apply
// them to their own.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

void pause_song(PlayerState& state);
void resume_song(PlayerState& state);
// Levels 0..25; higher levels count as 25.
void set_master_volume_level(PlayerState& state, uint32_t level);
// Plans row 0 of the order (low 16 bits); an order past the song's end plans
// order 0.
void jump_to_order(PlayerState& state, uint32_t order);

}  // namespace tolka
