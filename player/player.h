// The player's public operations. There is one player in the process; all
// operations are called from one controlling thread.
#pragma once

#include <cstdint>

namespace tolka {

// Flags of player_start.
constexpr uint32_t SOURCE_RESOURCE = 0;
constexpr uint32_t SOURCE_MEMORY = 1;
constexpr uint32_t SOURCE_FILE = 2;
constexpr uint32_t PLAY_NO_LOOP = 8;
constexpr uint32_t PLAY_START_PAUSED = 16;
// Plays the song in the tracker profile (profile.h) instead of the classic one.
constexpr uint32_t PLAY_PROFILE_TRACKER = 32;
// With PLAY_NO_LOOP: a song that jumps back to a part it has played, and so
// never runs off its end, ends on the frame where it would repeat (the
// song-length scan's played-once length), as tolka-render ends it.
// Without it, such a song plays on.
constexpr uint32_t PLAY_END_AT_REPEAT = 64;

// source: a path (SOURCE_FILE), the song's bytes (SOURCE_MEMORY) or a
// resource name or integer id (SOURCE_RESOURCE). size_or_module: the byte
// count (memory) or the module handle, null for the program itself
// (resource). Nonzero on success.
uint32_t player_start(const void* source, uintptr_t size_or_module, uint32_t flags);
void player_stop();
void player_pause();
void player_resume();
void player_set_volume(uint32_t level);
// The stereo separation, 0..100 percent, of the next songs that pan hard
// left and right (MOD); 100 until set.
void player_set_separation(uint32_t percent);
void player_set_order(uint32_t order);
uint32_t player_get_levels();
uint32_t player_get_position();
uint32_t player_get_elapsed_ms();
const char* player_get_title();
// True from a successful player_start until player_stop or the next start;
// with PLAY_NO_LOOP, until the song has ended and the device has played its
// last frame (the player is idle again after that).
bool player_is_playing();

}  // namespace tolka
