// The one-line status of tolka-play.
#pragma once

#include <cstdint>
#include <string>

namespace tolka {

struct PlayStatus {
    std::string title;         // the song's title, or its file name
    uint32_t song_number = 1;  // 1-based position in the playlist
    uint32_t song_count = 1;
    uint64_t elapsed_ms = 0;  // where the song is, from the position it plays
    uint64_t length_ms = 0;   // played once; 0: unknown
    uint32_t pass = 1;        // 2 and up: it has looped
    uint32_t position = 0;    // player_get_position
    uint32_t volume_level = 0;
    bool paused = false;
    const char* profile = "classic";  // the playback profile's name
};

// A song's title as the terminal shows it: control bytes would move the
// cursor or change colours, and bytes above 0x7E may take no column or two,
// so every byte outside printable ASCII shows as '?'; trailing blanks go.
std::string printable(const std::string& title);

// "title  2/5  01:05 / 03:20 [######----------]  order 003 row 012  vol 25  classic  paused"
// in at most columns - 1 characters (the last column would make the terminal
// wrap): narrower terminals get the line without the profile, then without
// the bar, then in short forms, with the title shortened to what is left.
std::string status_line(const PlayStatus& status, size_t columns);

}  // namespace tolka
