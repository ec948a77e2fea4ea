// Command-line options of tolka-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "player/song/profile.h"

namespace tolka {

enum class OutputKind : uint8_t { wav, flac, raw };

struct RenderOptions {
    std::vector<std::string> songs;
    std::string output_path;  // one song: the file; "-" with --raw: standard output
    std::string output_dir;   // -o DIR: one file per song, named after it
    OutputKind output_kind = OutputKind::wav;
    std::optional<uint64_t> frame_limit;  // from --seconds
    std::optional<uint32_t> loops;        // --loops N; none: played once
    uint64_t fade_frames = 0;             // --fade: the end of a cut rendering fades out
    bool force = false;                   // --force: an existing output is replaced
    uint32_t volume_level = 25;
    uint32_t jobs = 0;  // -j N; 0: one per core
    bool info_only = false;
    PlaybackProfile profile = PlaybackProfile::classic;
    uint32_t separation = DEFAULT_SEPARATION;  // --separation: percent, MOD's channels
};

struct ParsedOptions {
    RenderOptions options;
    CommandLine line;  // help, version, or wrong arguments with their one line
};

ParsedOptions parse_options(int argc, char** argv);
const char* usage_text();

// The file that -o DIR writes for a song: DIR/NAME.EXT, NAME being the
// song's file name without its extension.
std::string batch_output_path(const RenderOptions& options, const std::string& song);

}  // namespace tolka
