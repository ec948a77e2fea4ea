// Placeholder bodies of the public operations until the output stream is
// built; they keep the player idle.
#include "player/player.h"

namespace tolka {

uint32_t player_start(const void*, uintptr_t, uint32_t) { return 0; }
void player_stop() {}
void player_pause() {}
void player_resume() {}
void player_set_volume(uint32_t) {}
void player_set_order(uint32_t) {}
uint32_t player_get_levels() { return 0; }
uint32_t player_get_position() { return 0; }
uint32_t player_get_elapsed_ms() { return 0; }
const char* player_get_title() { return ""; }

}  // namespace tolka
