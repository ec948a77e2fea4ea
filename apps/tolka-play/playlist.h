// The songs of tolka-play: their order and what is known of each before it
// plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/tolka-play/song_clock.h"

namespace tolka {

// The order in which to play `count` songs: as given, or shuffled.
std::vector<size_t> playlist_order(size_t count, bool shuffle);

struct SongFacts {
    std::string error;         // non-empty: the line that says why the song can't be played
    uint16_t song_length = 0;  // orders
    uint64_t length_ms = 0;    // played once; 0 when no end was found
    bool loops = false;        // it jumps back rather than running off its end
    uint64_t loop_ms = 0;      // where it goes on after its end: the loop point or restart position
    std::vector<RowTime> rows;  // when each row first begins, sorted by position
};

// Reads the song through the player's own file layer and loader, as the
// player will (a folder, FIFO or device is "not a regular file", never a
// wait), and measures its played-once length.
SongFacts probe_song(const std::string& path, uint32_t profile_flag);

}  // namespace tolka
