// The XM loader and the steps of a start that read a song into a
// PlayerState (source selection, arena, load, close).
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

enum class LoadError : uint8_t {
    none = 0,
    song_length,         // "song length 0 or above 256"
    no_patterns,         // "pattern count 0"
    channel_count,       // "channel count 0 or above 64"
    pattern_rows,        // "pattern with 0 or more than 256 rows"
    too_many_samples,    // "instrument with more than 16 samples"
    sample_header_size,  // "sample header size above 40"
    sample_too_long,     // "sample of 4194304 frames or more"
    out_of_memory,       // "song memory over 256 MiB"
    mod_song_length,     // "MOD song length 0 or above 128"
    mod_channel_count,   // "MOD channel count above 32"
};

const char* load_error_text(LoadError error);

// size bytes of zero-filled memory from the song's arena; null when the
// arena's ceiling would be passed (the load then fails).
void* player_alloc(PlayerState& state, uint64_t size);
// Whether the arena can still give size bytes: checked before a group of
// allocations that a file's header declares, so that nothing is allocated
// for a song that will not fit.
bool player_has_room(const PlayerState& state, uint64_t size);

// Opens the source that select_source chose and reads an XM song from it
// into the state: the song model, the records and the title. It does not
// close the source; the arena must exist (open_song does both, and reads
// every format through formats/format_table.h).
LoadError load_song(PlayerState& state);
// The same from a source already open, at its start.
LoadError read_xm_song(PlayerState& state);
// Whether a song's first bytes are an XM file's ID.
bool detect_xm(const uint8_t* start);

// Selects the source from the flags, creates the song's arena, runs
// load_song and closes the source. On failure the arena is released.
LoadError open_song(PlayerState& state, const void* source, uintptr_t size_or_module,
                    uint32_t flags);
// Releases the song's arena (every record of the song).
void release_song(PlayerState& state);

}  // namespace tolka
