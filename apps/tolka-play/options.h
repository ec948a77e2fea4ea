// Command-line options of tolka-play.
#pragma once

#include <string>
#include <vector>

#include "player/song/profile.h"

namespace tolka {

struct PlayOptions {
    std::vector<std::string> songs;
    bool no_loop = false;
    bool shuffle = false;
    PlaybackProfile profile = PlaybackProfile::described;
};

struct ParsedPlayOptions {
    PlayOptions options;
    bool help = false;
    std::string error;  // non-empty: wrong arguments, one line naming the problem
};

ParsedPlayOptions parse_play_options(int argc, char** argv);
const char* play_usage_text();

}  // namespace tolka
