#include "apps/tolka-play/options.h"

#include <string_view>

namespace tolka {

namespace {

// One row per option: its names and what it sets. Options that take a
// value get it as `value` (none does yet).
struct OptionRow {
    const char* name;
    const char* short_name;
    bool takes_value;
    const char* problem;  // the error when the value is wrong
    bool (*apply)(ParsedPlayOptions&, const char* value);
};

const OptionRow OPTION_TABLE[] = {
    // --no-loop: each song ends at its end (or loop point), then the next.
    {"--no-loop", nullptr, false, "",
     [](ParsedPlayOptions& p, const char*) { return p.options.no_loop = true; }},
    // --shuffle: the playlist in a random order.
    {"--shuffle", nullptr, false, "",
     [](ParsedPlayOptions& p, const char*) { return p.options.shuffle = true; }},
    // --profile P: the playback profile, described or tracker.
    {"--profile", nullptr, true, "--profile needs described or tracker",
     [](ParsedPlayOptions& p, const char* v) { return profile_from_name(v, p.options.profile); }},
    // --help: the usage text.
    {"--help", "-h", false, "", [](ParsedPlayOptions& p, const char*) { return p.help = true; }},
};

const OptionRow* find_option(std::string_view arg) {
    for (const OptionRow& row : OPTION_TABLE) {
        if (arg == row.name || (row.short_name != nullptr && arg == row.short_name)) return &row;
    }
    return nullptr;
}

}  // namespace

ParsedPlayOptions parse_play_options(int argc, char** argv) {
    ParsedPlayOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.options.songs.emplace_back(arg);
            continue;
        }
        const OptionRow* row = find_option(arg);
        if (row == nullptr) {
            parsed.error = "unknown option " + std::string(arg);
            return parsed;
        }
        const char* value = nullptr;
        if (row->takes_value) {
            if (i + 1 >= argc) {
                parsed.error = row->problem;
                return parsed;
            }
            value = argv[++i];
        }
        if (!row->apply(parsed, value)) {
            parsed.error = row->problem;
            return parsed;
        }
        if (parsed.help) return parsed;
    }
    if (parsed.options.songs.empty()) parsed.error = "no song given";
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
