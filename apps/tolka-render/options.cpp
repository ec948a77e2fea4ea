#include "apps/tolka-render/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace tolka {

namespace {

constexpr double FRAMES_PER_SECOND = 48000.0;
// Far beyond any song, and small enough that the frame count stays exact.
constexpr double MAX_SECONDS = 1.0e7;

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

bool parse_level(const char* text, uint32_t& level) {
    if (*text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno != 0) return false;
    // Levels above 25 count as 25, as the player's own volume setting does.
    level = static_cast<uint32_t>(std::min<unsigned long long>(value, 25));
    return true;
}

std::string check_output(RenderOptions& options, bool raw) {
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

}  // namespace

ParsedOptions parse_options(int argc, char** argv) {
    ParsedOptions parsed;
    RenderOptions& options = parsed.options;
    std::vector<std::string> positional;
    bool raw = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return parsed;
        } else if (arg == "--seconds") {
            uint64_t frames = 0;
            if (!has_value || !parse_seconds(argv[++i], frames)) {
                parsed.error = "--seconds needs a positive number of seconds";
                return parsed;
            }
            options.frame_limit = frames;
        } else if (arg == "--volume") {
            if (!has_value || !parse_level(argv[++i], options.volume_level)) {
                parsed.error = "--volume needs a level from 0 to 25";
                return parsed;
            }
        } else if (arg == "--loop") {
            options.loop = true;
        } else if (arg == "--raw") {
            raw = true;
        } else if (arg == "--info") {
            options.info_only = true;
        } else if (arg == "--profile") {
            if (!has_value || !profile_from_name(argv[++i], options.profile)) {
                parsed.error = "--profile needs described or tracker";
                return parsed;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            parsed.error = "unknown option " + std::string(arg);
            return parsed;
        } else {
            positional.emplace_back(arg);
        }
    }
    // Raw PCM without an output file goes to standard output.
    if (raw && !options.info_only && positional.size() == 1) positional.emplace_back("-");
    const size_t wanted = options.info_only ? 1 : 2;
    if (positional.size() != wanted) {
        parsed.error = options.info_only ? "--info takes one song file"
                                         : "a song file and an output file are needed";
        return parsed;
    }
    options.song_path = positional[0];
    if (options.info_only) return parsed;
    options.output_path = positional[1];
    if (options.loop && !options.frame_limit) {
        parsed.error = "--loop needs --seconds, or the rendering would never end";
        return parsed;
    }
    parsed.error = check_output(options, raw);
    return parsed;
}

const char* usage_text() {
    return "usage: tolka-render [options] SONG.xm OUT\n"
           "       tolka-render --raw [options] SONG.xm [OUT]\n"
           "       tolka-render --info SONG.xm\n"
           "\n"
           "Renders an XM song with tolka's own player to 48000 Hz 16-bit stereo.\n"
           "OUT ending in .wav or .flac gives that file format; with --raw, OUT\n"
           "receives headerless little-endian PCM, and without OUT (or with OUT\n"
           "\"-\") the PCM goes to standard output.\n"
           "The song plays once and the rendering stops at its end.\n"
           "\n"
           "options:\n"
           "  --seconds S   stop after S seconds (a decimal number) if the song\n"
           "                has not ended by then\n"
           "  --loop        let the song restart at its end; needs --seconds\n"
           "  --volume L    master volume level 0..25 (25, the default, is unity;\n"
           "                each level below is 2 dB quieter; 0 is silence;\n"
           "                levels above 25 count as 25)\n"
           "  --raw         write raw PCM instead of a WAV or FLAC file, to\n"
           "                standard output unless OUT is given\n"
           "  --profile P   playback profile: described (the default, as the\n"
           "                viewer plays) or tracker (follows the tracker the\n"
           "                format comes from where the two differ)\n"
           "  --info        print the song's header facts (title, channels, song\n"
           "                length, patterns, instruments, period table, speed,\n"
           "                BPM) and the profile, and render nothing\n"
           "  --help        show this text\n"
           "\n"
           "Prints the title, channel count and rendered duration (on standard\n"
           "error when PCM goes to standard output), and a progress line while\n"
           "standard error is a terminal. Without --seconds a song that never\n"
           "reaches its end stops after 3600 seconds.\n"
           "Exit codes: 0 success, 1 song refused or output not written,\n"
           "2 wrong arguments.\n";
}

}  // namespace tolka
