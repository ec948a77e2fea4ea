// Command-line options of tolka-play.
#pragma once

#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "player/song/profile.h"

namespace tolka {

struct PlayOptions {
    std::vector<std::string> songs;
    bool no_loop = false;
    bool shuffle = false;
    PlaybackProfile profile = PlaybackProfile::classic;
    uint32_t separation = DEFAULT_SEPARATION;  // --separation: percent, MOD's channels
};

struct ParsedPlayOptions {
    PlayOptions options;
    CommandLine line;  // help, version, or wrong arguments with their one line
};

ParsedPlayOptions parse_play_options(int argc, char** argv);
const char* play_usage_text();

}  // namespace tolka
