#include "apps/tolka-render/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

namespace tolka {

namespace {

constexpr double FRAMES_PER_SECOND = 48000.0;
// Far beyond any song, and small enough that the frame count stays exact.
constexpr double MAX_SECONDS = 1.0e7;
constexpr unsigned long long MAX_LOOPS = 1000;
constexpr unsigned long long MAX_JOBS = 256;

std::string lower_extension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool parse_seconds(const char* text, uint64_t& frames) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > MAX_SECONDS) {
        return false;
    }
    frames = static_cast<uint64_t>(std::llround(seconds * FRAMES_PER_SECOND));
    return frames > 0;
}

// A whole decimal number, cut to `ceiling`.
bool parse_count(const char* text, unsigned long long ceiling, uint32_t& count) {
    if (*text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    count = static_cast<uint32_t>(std::min(errno == ERANGE ? ceiling : value, ceiling));
    return true;
}

// SONG.xm -> SONG.wav in the song's folder.
std::string beside_song(const std::string& song, const char* extension) {
    const size_t slash = song.find_last_of('/');
    const size_t dot = song.find_last_of('.');
    const bool has_extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (has_extension ? song.substr(0, dot) : song) + extension;
}

struct ParseState {
    ParsedOptions& parsed;
    bool raw = false;
    std::optional<OutputKind> format;  // --format, for -o DIR
};

const OptionRow<ParseState> OPTION_TABLE[] = {
    // --seconds S: the longest rendering, in seconds.
    {"--seconds", nullptr, "S", "--seconds needs a positive number of seconds",
     [](ParseState& s, const char* v) {
         uint64_t frames = 0;
         if (!parse_seconds(v, frames)) return false;
         s.parsed.options.frame_limit = frames;
         return true;
     }},
    // --fade S: the last S seconds of a rendering cut by --seconds or
    // --loops fall to silence.
    {"--fade", nullptr, "S", "--fade needs a positive number of seconds",
     [](ParseState& s, const char* v) { return parse_seconds(v, s.parsed.options.fade_frames); }},
    // --force: replace an output file that exists.
    {"--force", "-f", nullptr, "",
     [](ParseState& s, const char*) { return s.parsed.options.force = true; }},
    // --loops N: N passes through the song's loop point (0: until --seconds).
    {"--loops", nullptr, "N", "--loops needs a whole number of passes (0 to 1000)",
     [](ParseState& s, const char* v) {
         uint32_t loops = 0;
         if (!parse_count(v, MAX_LOOPS, loops)) return false;
         s.parsed.options.loops = loops;
         return true;
     }},
    // --loop: the song repeats until --seconds (same as --loops 0).
    {"--loop", nullptr, nullptr, "",
     [](ParseState& s, const char*) {
         s.parsed.options.loops = 0;
         return true;
     }},
    // --volume L: master volume level 0..25; above 25 counts as 25.
    {"--volume", nullptr, "L", "--volume needs a level from 0 to 25",
     [](ParseState& s, const char* v) {
         return parse_count(v, 25, s.parsed.options.volume_level);
     }},
    // --raw: headerless little-endian PCM.
    {"--raw", nullptr, nullptr, "",
     [](ParseState& s, const char*) {
         s.raw = true;
         return true;
     }},
    // --format wav|flac: the files that -o DIR writes.
    {"--format", nullptr, "FORMAT", "--format needs wav or flac",
     [](ParseState& s, const char* v) {
         const std::string_view format = v;
         if (format != "wav" && format != "flac") return false;
         s.format = format == "wav" ? OutputKind::wav : OutputKind::flac;
         return true;
     }},
    // -o DIR: several songs, one file each in DIR.
    {"--output-dir", "-o", "DIR", "-o needs a folder",
     [](ParseState& s, const char* v) {
         s.parsed.options.output_dir = v;
         return *v != '\0';
     }},
    // -j N: songs rendered at once with -o (default: one per core).
    {"--jobs", "-j", "N", "-j needs a number of songs at once, from 1 to 256",
     [](ParseState& s, const char* v) {
         return parse_count(v, MAX_JOBS + 1, s.parsed.options.jobs) && s.parsed.options.jobs > 0 &&
                s.parsed.options.jobs <= MAX_JOBS;
     }},
    // --profile P: the playback profile, classic or tracker ("described": classic).
    {"--profile", nullptr, "P", "--profile needs classic or tracker",
     [](ParseState& s, const char* v) { return profile_from_name(v, s.parsed.options.profile); }},
    // --separation PERCENT: the stereo separation of MOD's hard-panned channels.
    {"--separation", nullptr, "PERCENT", "--separation needs a percentage from 0 to 100",
     [](ParseState& s, const char* v) { return parse_separation(v, s.parsed.options.separation); }},
    // --info: the header facts and the played-once length; nothing rendered.
    {"--info", nullptr, nullptr, "",
     [](ParseState& s, const char*) {
         s.parsed.options.info_only = true;
         return true;
     }},
};

std::string check_single_output(RenderOptions& options, bool raw) {
    if (raw) {
        options.output_kind = OutputKind::raw;
        return "";
    }
    if (options.output_path == "-") return "standard output takes raw PCM only (--raw)";
    const std::string extension = lower_extension(options.output_path);
    if (extension == "wav") {
        options.output_kind = OutputKind::wav;
    } else if (extension == "flac") {
        options.output_kind = OutputKind::flac;
    } else {
        return "output file must end in .wav or .flac (or use --raw): " + options.output_path;
    }
    return "";
}

std::string check_batch(RenderOptions& options, const ParseState& state) {
    if (options.songs.empty()) return "-o needs one or more song files";
    options.output_kind = state.raw ? OutputKind::raw : state.format.value_or(OutputKind::wav);
    std::set<std::string> outputs;
    for (const std::string& song : options.songs) {
        const std::string output = batch_output_path(options, song);
        if (!outputs.insert(output).second) return "two songs would both be written to " + output;
    }
    return "";
}

// Sorts the positional arguments into songs and the output for the mode
// the options chose.
std::string check_arguments(ParseState& state, std::vector<std::string> positional) {
    RenderOptions& options = state.parsed.options;
    if (state.format && options.output_dir.empty()) {
        return "--format is for -o DIR; a single output takes its format from its name";
    }
    if (options.fade_frames > 0 && !options.frame_limit && !options.loops) {
        return "--fade is for a rendering cut by --seconds or --loops";
    }
    if (options.loops == 0u && !options.frame_limit) {
        return "--loops 0 (or --loop) needs --seconds, or the rendering would never end";
    }
    if (options.info_only || !options.output_dir.empty()) {
        options.songs = std::move(positional);
        if (options.info_only) return options.songs.empty() ? "--info needs a song file" : "";
        return check_batch(options, state);
    }
    // Raw PCM without an output file goes to standard output; a WAV file
    // without a name goes beside the song, named after it.
    if (positional.size() == 1) {
        positional.push_back(state.raw ? "-" : beside_song(positional.front(), ".wav"));
    }
    if (positional.size() != 2) {
        return positional.empty() ? "a song file is needed"
                                  : "one song and one output file, or -o DIR for several songs";
    }
    options.songs = {positional[0]};
    options.output_path = positional[1];
    return check_single_output(options, state.raw);
}

}  // namespace

ParsedOptions parse_options(int argc, char** argv) {
    ParsedOptions parsed;
    ParseState state{parsed, false, std::nullopt};
    parsed.line = read_command_line<ParseState>(argc, argv, OPTION_TABLE, state);
    if (parsed.line.outcome != CommandLineOutcome::run) return parsed;
    std::string error = check_arguments(state, parsed.line.operands);
    if (!error.empty()) {
        parsed.line.outcome = CommandLineOutcome::wrong;
        parsed.line.error = std::move(error);
    }
    return parsed;
}

std::string batch_output_path(const RenderOptions& options, const std::string& song) {
    const size_t slash = song.find_last_of('/');
    std::string name = slash == std::string::npos ? song : song.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    const char* extension = options.output_kind == OutputKind::flac  ? ".flac"
                            : options.output_kind == OutputKind::raw ? ".raw"
                                                                     : ".wav";
    std::string folder = options.output_dir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name + extension;
}

const char* usage_text() {
    return "usage: tolka-render [options] SONG.xm [OUT.wav|OUT.flac]\n"
           "       tolka-render --raw [options] SONG.xm [OUT]\n"
           "       tolka-render [options] -o DIR SONG.xm...\n"
           "       tolka-render --info SONG.xm...\n"
           "\n"
           "Renders XM songs with tolka's own player to 48000 Hz 16-bit stereo.\n"
           "OUT ending in .wav or .flac gives that file format; without OUT the\n"
           "song is rendered to SONG.wav beside it. With --raw, OUT\n"
           "receives headerless little-endian PCM, and without OUT (or with OUT\n"
           "\"-\") the PCM goes to standard output.\n"
           "A song plays once: the rendering stops at its end, or where it would\n"
           "jump back to a part it has played (its loop point), and ends on the\n"
           "song's last frame.\n"
           "\n"
           "options:\n"
           "  --seconds S    stop after S seconds (a decimal number) at the latest\n"
           "  --loops N      play the song N times through its loop point (a song\n"
           "                 that ends goes on at its restart position); 0: until\n"
           "                 --seconds\n"
           "  --loop         the same as --loops 0\n"
           "  --fade S       fade the last S seconds of a rendering that --seconds\n"
           "                 or --loops cut short to silence (a rendering that\n"
           "                 plays to the song's end is not faded)\n"
           "  -f, --force    replace output files that exist (never the song\n"
           "                 itself); without it an existing output is refused\n"
           "  --volume L     master volume level 0..25 (25, the default, is unity;\n"
           "                 each level below is 2 dB quieter; 0 is silence;\n"
           "                 levels above 25 count as 25)\n"
           "  --raw          write raw PCM instead of a WAV or FLAC file, to\n"
           "                 standard output unless OUT is given\n"
           "  -o, --output-dir DIR\n"
           "                 render every SONG given into DIR, each to a file named\n"
           "                 after the song (NAME.wav; NAME.flac with --format flac,\n"
           "                 NAME.raw with --raw)\n"
           "  --format F     wav or flac, the file format of -o DIR\n"
           "  -j, --jobs N   with -o, render N songs at once (1 to 256; default: one\n"
           "                 per core)\n"
           "  --profile P    playback profile: classic (the default, as the\n"
           "                 viewer plays) or tracker (follows the tracker the\n"
           "                 format comes from where the two differ)\n"
           "  --separation P stereo separation of MOD songs' hard left and right\n"
           "                 channels, 0 (mono) to 100 (the default)\n"
           "  --info         print each song's header facts (title, format,\n"
           "                 tracker, channels, song length, patterns,\n"
           "                 instruments, period table, speed,\n"
           "                 BPM), its played-once length and loop point, and\n"
           "                 render nothing\n"
           "  -h, --help     show this text\n"
           "  -V, --version  print the version\n"
           "\n"
           "Prints the title, channel count and played-once length before\n"
           "rendering and the rendered duration after it (on standard error when\n"
           "PCM goes to standard output), and a\n"
           "progress line while standard error is a terminal. A song whose end\n"
           "or loop can't be found within two hours of song time stops after\n"
           "3600 seconds.\n"
           "Ctrl-C or SIGTERM stops the rendering; the files written so far are\n"
           "complete and valid up to that point, and the exit code is 130 or 143.\n"
           "Exit codes: 0 success, 1 a song refused or an output not written,\n"
           "2 wrong arguments.\n";
}

}  // namespace tolka
