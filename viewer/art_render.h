// Drawing an ArtImage into pixels: the font a piece asks for, the size of a
// character cell on screen (8 or 9 pixels wide, rows stretched for the VGA
// aspect), and any pixel row of the picture drawn on its own, so that a
// viewer draws only the rows it shows and a whole-file picture is written a
// row at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "art/art_image.h"

namespace tolka {

// A font of one byte per glyph row, bit 7 the leftmost pixel.
struct ArtFont {
    const uint8_t* rows;
    int32_t height;
    int32_t glyph_count;
};

ArtFont art_font_8x16();
ArtFont art_font_8x8();
// Whether a SAUCE font name asks for a font of eight rows ("IBM VGA50",
// "IBM EGA43", the 8-row fonts of other machines); those are drawn with
// the 8 x 8 code page 437 font, all others with the 8 x 16 one.
bool font_name_is_8_rows(std::string_view font_name);
// The image's own font when it has one, else the code page 437 font of the
// height its font name asks for.
ArtFont image_font(const art::ArtImage& image);
// The 8 x 8 font for a 16-row image font and the 8 x 16 one otherwise: the
// font F1 switches to.
ArtFont other_font(const ArtFont& font);

// Cell size on screen and the picture's size in pixels.
struct ArtLayout {
    int32_t columns;
    int32_t rows;
    int32_t cell_width;   // 8, or 9 with the ninth pixel column
    int32_t cell_height;  // the font's height
    bool vga_aspect;      // pixel rows stretched as a VGA screen shows them
    int64_t width() const { return int64_t{columns} * cell_width; }
    int64_t height() const;
    // The font pixel row (0 .. rows * cell_height) shown at picture row y.
    int64_t source_row(int64_t y) const;
};

ArtLayout art_layout(const art::ArtImage& image, const ArtFont& font, int32_t cell_width,
                     bool vga_aspect);
// The layout the image's own settings ask for.
ArtLayout art_layout(const art::ArtImage& image, const ArtFont& font);

// Draws picture row y (0 <= y < layout.height()) into `out`, layout.width()
// pixels 0x00RRGGBB. Cells with CELL_BLINK show their background in place
// of the foreground when `blink_lit` is false (iCE colours off only). A
// glyph the font has no shape for is drawn as a blank cell.
void render_art_row(const art::ArtImage& image, const ArtFont& font, const ArtLayout& layout,
                    int64_t y, bool blink_lit, uint32_t* out);

// Draws picture rows [first_row, first_row + row_count) shrunk so that the
// picture's width becomes `target_width` (each output pixel the mean of the
// picture pixels it covers; no shrinking when the picture is no wider), the
// rows into `out` at `stride` pixels apart. Rows past the picture's end are
// left as they are.
struct ArtTarget {
    uint32_t* out;
    int64_t stride;
    int32_t target_width;
};
void render_art_rows(const art::ArtImage& image, const ArtFont& font, const ArtLayout& layout,
                     bool blink_lit, int64_t first_row, int32_t row_count, const ArtTarget& target);
// The picture's size once shrunk to `target_width` (unchanged when narrower).
int64_t shrunk_height(const ArtLayout& layout, int32_t target_width);
int64_t shrunk_width(const ArtLayout& layout, int32_t target_width);

}  // namespace tolka
