#include "apps/tolka-play/options.h"

#include "apps/common/option_table.h"

namespace tolka {

namespace {

const OptionRow<ParsedPlayOptions> OPTION_TABLE[] = {
    // --no-loop: each song ends at its end (or loop point), then the next.
    {"--no-loop", nullptr, nullptr, "",
     [](ParsedPlayOptions& p, const char*) { return p.options.no_loop = true; }},
    // --shuffle: the playlist in a random order.
    {"--shuffle", nullptr, nullptr, "",
     [](ParsedPlayOptions& p, const char*) { return p.options.shuffle = true; }},
    // --profile P: the playback profile, described or tracker.
    {"--profile", nullptr, "P", "--profile needs described or tracker",
     [](ParsedPlayOptions& p, const char* v) { return profile_from_name(v, p.options.profile); }},
    // --help: the usage text.
    {"--help", "-h", nullptr, "", [](ParsedPlayOptions& p, const char*) { return p.help = true; }},
};

}  // namespace

ParsedPlayOptions parse_play_options(int argc, char** argv) {
    ParsedPlayOptions parsed;
    parsed.error = read_options<ParsedPlayOptions>(argc, argv, OPTION_TABLE, parsed,
                                                   parsed.options.songs, parsed.help);
    if (parsed.error.empty() && !parsed.help && parsed.options.songs.empty()) {
        parsed.error = "no song given";
    }
    return parsed;
}

const char* play_usage_text() {
    return "usage: tolka-play [--no-loop] [--shuffle] [--profile P] SONG.xm...\n"
           "Plays XM songs one after the other through the default sound device.\n"
           "  --no-loop  end each song where it ends, or where it would jump back\n"
           "             to a part it has played, and go on with the next; without\n"
           "             it a song repeats until n, p or q\n"
           "  --shuffle  play the songs in a random order\n"
           "  --profile P  playback profile: described (the default, as the viewer\n"
           "             plays) or tracker (follows the tracker the format comes\n"
           "             from where the two differ)\n"
           "  -h, --help show this text\n"
           "Keys in a terminal: n next song, p previous song, space pause/resume,\n"
           "+ and - volume, right and left next/previous order (past the last or\n"
           "first order: the next or previous song), q quit.\n"
           "Exit codes: 0 every song played, 1 a song or the sound device could\n"
           "not be used, 2 wrong arguments, 130/143 after Ctrl-C/SIGTERM.\n";
}

}  // namespace tolka
