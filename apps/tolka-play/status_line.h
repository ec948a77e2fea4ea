// The one-line status of tolka-play.
#pragma once

#include <cstdint>
#include <string>

namespace tolka {

struct PlayStatus {
    uint32_t position = 0;    // player_get_position
    uint32_t elapsed_ms = 0;  // player_get_elapsed_ms
    uint32_t levels = 0;      // player_get_levels
    uint32_t volume_level = 0;
    bool paused = false;
    const char* profile = "described";  // the playback profile's name
};

// "order 003 row 012  01:05  L ######------ R #####-------  vol 25  tracker  paused"
std::string status_line(const PlayStatus& status);

}  // namespace tolka
