// ArtImage: a piece of scene art decoded into a grid of character cells,
// whatever file format it came from (plain text, ANSI, BIN, XBin), with what
// its SAUCE record says about how it is to be shown. The decoders in art/
// make one; the viewer and tolka-snap draw one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolka::art {

// Limits that hold for every format, so that a hostile width, cursor move or
// header cannot take unbounded memory: at most ART_MAX_COLUMNS columns, and at
// most ART_MAX_CELLS cells (as many as the viewer's largest plain-text canvas,
// 64 Mi pixels, holds in 8 x 8 glyphs). Rows past the cell limit are dropped
// and the image says so (ArtImage::truncated).
constexpr int32_t ART_MAX_COLUMNS = 4096;
constexpr int64_t ART_MAX_CELLS = int64_t{1} << 20;

// The SAUCE record of a file (fields trimmed of trailing spaces and NULs).
struct Sauce {
    std::string title;
    std::string author;
    std::string group;
    std::string date;  // CCYYMMDD as stored
    uint8_t data_type = 0;
    uint8_t file_type = 0;
    uint16_t tinfo[4] = {0, 0, 0, 0};
    uint8_t flags = 0;      // TFlags: bit 0 iCE colours, bits 1-2 letter spacing, bits 3-4 aspect
    std::string font_name;  // TInfoS
    std::vector<std::string> comments;
    uint32_t file_size = 0;  // as stored; may lie
};

// One character cell. Colours are resolved to 0x00RRGGBB so that 24-bit
// ANSI colours and XBin palettes need no second lookup when drawn.
struct Cell {
    uint16_t glyph = 32;     // 0..255, or 0..511 for a 512-character XBin font
    uint8_t attributes = 0;  // CELL_BLINK when it blinks (iCE off)
    uint32_t foreground = 0x00AAAAAA;
    uint32_t background = 0x00000000;
};
constexpr uint8_t CELL_BLINK = 1;

enum class LetterSpacing : uint8_t { eight = 8, nine = 9 };
enum class Aspect : uint8_t { none, vga };

// A font that came with the file (XBin), one byte per glyph row, bit 7 the
// leftmost pixel; `glyph_count` is 256 or 512.
struct EmbeddedFont {
    int32_t height = 16;
    int32_t glyph_count = 256;
    std::vector<uint8_t> rows;  // glyph_count * height bytes
};

struct ArtImage {
    int32_t width = 0;        // in characters
    int32_t height = 0;       // in characters
    std::vector<Cell> cells;  // width * height, row-major
    bool ice_colours = false;
    LetterSpacing spacing = LetterSpacing::eight;
    Aspect aspect = Aspect::none;
    std::string font_name;  // SAUCE font name, "" when none was given
    std::optional<EmbeddedFont> font;
    std::optional<Sauce> sauce;
    bool truncated = false;  // rows past ART_MAX_CELLS were dropped

    const Cell& at(int32_t x, int32_t y) const {
        return cells[size_t(y) * size_t(width) + size_t(x)];
    }
};

}  // namespace tolka::art
