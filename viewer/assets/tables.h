// The art files and songs of the pack, by the names the program looks for.
#pragma once

#include "viewer/viewer_state.h"

namespace tolka {

constexpr int ART_COUNT = 9;
constexpr int SONG_COUNT = 17;
constexpr int EXTRA_SONG_CHARS = 20;

// File names in the art folder; entry 1 is the pack's information file.
extern const char ArtTable[ART_COUNT][PATH_CHARS];
// Paths relative to the music folder, "composer\file.xm": entries 0..10 by
// the first composer, 11..16 by the second.
extern const char SongTable[SONG_COUNT][PATH_CHARS];
// The bonus tune, in the first composer's folder.
extern const char ExtraSongPath[EXTRA_SONG_CHARS];

}  // namespace tolka
