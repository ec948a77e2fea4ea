// Decoding an art file of any supported format into an ArtImage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/art_image.h"

namespace tolka::art {

enum class ArtFormat : uint8_t { plain_text, ansi, bin, xbin };

// The format of a file, by its name's extension (.ans/.ice ANSI, .bin BIN,
// .xb XBin) and, for text names (.asc .nfo .diz .txt), by whether the bytes
// hold ANSI escape sequences.
ArtFormat detect_format(std::string_view file_name, std::span<const uint8_t> bytes);

// What a user may set over what the file's SAUCE record says.
struct DecodeOverrides {
    std::optional<int32_t> columns;
    std::optional<bool> ice_colours;
    std::optional<LetterSpacing> spacing;
    std::optional<Aspect> aspect;
    std::optional<std::string> font_name;
};

struct DecodeResult {
    std::optional<ArtImage> image;  // empty when the file is refused
    std::string error;              // one line for the user when refused
};

DecodeResult decode_art(std::string_view file_name, std::span<const uint8_t> bytes,
                        const DecodeOverrides& overrides = {});

}  // namespace tolka::art
