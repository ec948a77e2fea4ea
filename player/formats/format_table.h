// The formats tolka plays, one row each: how a song's first bytes show its
// format and the loader that reads it. Loading a song goes through here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/song/loader.h"
#include "player/song/player_state.h"

namespace tolka {

// Enough of a song's start to tell its format (a MOD's tag ends at 1084).
constexpr size_t FORMAT_PROBE_BYTES = 1084;

struct FormatRow {
    SongFormat format;
    const char* name;  // "XM", "MOD", ...
    // Whether `start` (FORMAT_PROBE_BYTES, zero past the file's end) begins
    // a song of this format.
    bool (*detect)(const uint8_t* start);
    LoadError (*load)(PlayerState& state);
};

// The first row whose detect takes `start`, or null when none does.
const FormatRow* detect_song_format(const uint8_t* start);

// "XM", "MOD", "S3M" or "IT".
const char* song_format_name(SongFormat format);

// Reads the song from the selected source with the loader of its format.
// A start that no row takes is read by the XM loader, as every song was
// before there were other formats (its own checks refuse what is no song).
LoadError load_any_song(PlayerState& state);

}  // namespace tolka
