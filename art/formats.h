// The decoder of each format, given the file's bytes before its SAUCE record
// and the settings that SAUCE and the user's overrides decided.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "art/art_image.h"
#include "art/decode.h"

namespace tolka::art {

// Plain text in code page 437, or UTF-8 when the bytes are valid UTF-8 with
// at least one character past ASCII; grey on black. Without `columns` the
// width is that of the longest line, at least 80; longer lines wrap.
ArtImage decode_plain_text(std::span<const uint8_t> content, std::optional<int32_t> columns);

// ANSI escape sequences as ANSI.SYS reads them, on a screen `columns` wide.
ArtImage decode_ansi(std::span<const uint8_t> content, int32_t columns, bool ice_colours);

// Character/attribute pairs, `columns` cells a row.
ArtImage decode_bin(std::span<const uint8_t> content, int32_t columns, bool ice_colours);

// An XBin file (header, palette, font, data); refused with a reason when its
// header lies about the sizes. `ice_colours` overrides the header's flag.
DecodeResult decode_xbin(std::span<const uint8_t> content, std::optional<bool> ice_colours);

}  // namespace tolka::art
