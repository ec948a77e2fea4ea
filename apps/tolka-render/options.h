// Command-line options of tolka-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "player/profile.h"

namespace tolka {

enum class OutputKind : uint8_t { wav, flac, raw };

struct RenderOptions {
    std::string song_path;
    std::string output_path;  // "-" with --raw: standard output
    OutputKind output_kind = OutputKind::wav;
    std::optional<uint64_t> frame_limit;  // from --seconds
    bool loop = false;
    uint32_t volume_level = 25;
    bool info_only = false;
    PlaybackProfile profile = PlaybackProfile::described;
};

struct ParsedOptions {
    RenderOptions options;
    bool help = false;
    std::string error;  // non-empty: wrong arguments
};

ParsedOptions parse_options(int argc, char** argv);
const char* usage_text();

}  // namespace tolka
