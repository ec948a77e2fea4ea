// The SAUCE record at the end of an art file: the last 128 bytes, after an
// end-of-file byte (26) and an optional "COMNT" block of 64-byte lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "art/art_image.h"

namespace tolka::art {

constexpr size_t SAUCE_RECORD_BYTES = 128;
constexpr size_t SAUCE_COMMENT_LINE_BYTES = 64;
constexpr uint8_t END_OF_FILE_BYTE = 26;

// SAUCE data types that say how the file's bytes are to be read.
constexpr uint8_t SAUCE_CHARACTER = 1;    // text; TInfo1 is the width
constexpr uint8_t SAUCE_BINARY_TEXT = 5;  // BIN; FileType is half the width
constexpr uint8_t SAUCE_XBIN = 6;

// TFlags fields.
constexpr uint8_t SAUCE_FLAG_ICE = 0x01;
constexpr int SAUCE_SPACING_SHIFT = 1;  // 2 bits: 1 = 8 pixels, 2 = 9 pixels
constexpr int SAUCE_ASPECT_SHIFT = 3;   // 2 bits: 1 = stretched as on a VGA screen

struct SauceSplit {
    std::optional<Sauce> sauce;  // empty when the file has none that holds together
    size_t content_size = 0;     // the bytes before the record, its comments and EOF byte
};

// Reads the record at the end of `bytes`. A record with a wrong ID or
// version, or a data type past the known ones, is no record; a comment count
// without its "COMNT" block keeps the record without comments; FileSize is
// kept as stored and never trusted.
SauceSplit split_sauce(std::span<const uint8_t> bytes);

// Letter spacing and aspect as the flags ask for them (legacy = empty).
std::optional<LetterSpacing> sauce_spacing(const Sauce& sauce);
std::optional<Aspect> sauce_aspect(const Sauce& sauce);

}  // namespace tolka::art
