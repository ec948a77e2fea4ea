#include "apps/tolka-play/options.h"

#include "apps/common/command_line.h"

namespace tolka {

namespace {

const OptionRow<PlayOptions> OPTION_TABLE[] = {
    // --no-loop: each song ends at its end (or loop point), then the next.
    {"--no-loop", "-n", nullptr, "", [](PlayOptions& o, const char*) { return o.no_loop = true; }},
    // --shuffle: the playlist in a random order.
    {"--shuffle", "-s", nullptr, "", [](PlayOptions& o, const char*) { return o.shuffle = true; }},
    // --profile P: the playback profile, classic or tracker ("described": classic).
    {"--profile", "-p", "P", "--profile needs classic or tracker",
     [](PlayOptions& o, const char* v) { return profile_from_name(v, o.profile); }},
    // --separation PERCENT: the stereo separation of MOD's hard-panned channels.
    {"--separation", nullptr, "PERCENT", "--separation needs a percentage from 0 to 100",
     [](PlayOptions& o, const char* v) { return parse_separation(v, o.separation); }},
};

}  // namespace

ParsedPlayOptions parse_play_options(int argc, char** argv) {
    ParsedPlayOptions parsed;
    parsed.line = read_command_line<PlayOptions>(argc, argv, OPTION_TABLE, parsed.options);
    if (parsed.line.outcome != CommandLineOutcome::run) return parsed;
    parsed.options.songs = parsed.line.operands;
    if (parsed.options.songs.empty()) {
        parsed.line.outcome = CommandLineOutcome::wrong;
        parsed.line.error = "no song given";
    }
    return parsed;
}

const char* play_usage_text() {
    return "usage: tolka-play [options] SONG.xm...\n"
           "Plays XM songs one after the other through the default sound device.\n"
           "  -n, --no-loop    end each song where it ends, or where it would jump\n"
           "                   back to a part it has played, and go on with the\n"
           "                   next; without it a song repeats until n, p or q\n"
           "  -s, --shuffle    play the songs in a random order\n"
           "  -p, --profile P  playback profile: classic (the default, as the\n"
           "                   viewer plays) or tracker (follows the tracker the\n"
           "                   format comes from where the two differ)\n"
           "  --separation P   stereo separation of MOD songs' hard left and right\n"
           "                   channels, 0 (mono) to 100 (the default)\n"
           "  -h, --help       show this text\n"
           "  -V, --version    print the version\n"
           "Keys in a terminal: n next song, p previous song, space pause/resume,\n"
           "+ and - volume, right and left next/previous order (past the last or\n"
           "first order: the next or previous song), q quit.\n"
           "Exit codes: 0 every song played, 1 a song or the sound device could\n"
           "not be used, 2 wrong arguments, 130/143 after Ctrl-C/SIGTERM.\n";
}

}  // namespace tolka
