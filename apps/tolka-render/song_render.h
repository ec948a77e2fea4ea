// Loading a song file into a fresh PlayerState for offline rendering.
#pragma once

#include <memory>
#include <string>

#include "player/player_state.h"
#include "player/profile.h"

namespace tolka {

struct LoadedSong {
    std::unique_ptr<PlayerState> state;  // null when the song was not loaded
    std::string error;                   // why not: a system or loader reason
};

// Reads the whole file and loads it through the player's memory source. The
// state plays once unless `loop`, and records the end of the song in
// song_ended, since no output stream is there to stop. The profile is
// chosen at the load, as a song start chooses it.
LoadedSong load_song_file(const std::string& path, bool loop, uint32_t master_volume,
                          PlaybackProfile profile);

}  // namespace tolka
