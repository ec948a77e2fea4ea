// The art canvas: sized for a text, drawn with the selected font, every
// character of a line in its own colour of the ColorRamp.
#pragma once

#include <cstdint>

#include "viewer/fonts.h"
#include "viewer/viewer_state.h"

namespace tolka {

constexpr int32_t ART_CANVAS_WIDTH = 650;
constexpr int32_t ART_TEXT_TOP = 100;           // rows above the first line
constexpr int32_t ART_CANVAS_EXTRA_ROWS = 800;  // height = 8 * line_count + 800
// A text whose canvas would be larger than this is refused, so a huge file
// cannot exhaust memory.
constexpr int64_t ART_CANVAS_MAX_PIXELS = int64_t{64} * 1024 * 1024;

// 24-bit colour 0x00RRGGBB read from the ramp's bytes at a byte offset
// (blue, green, red); offsets of 525 or more read offset 0.
uint32_t ramp_color(int32_t offset);

// Copies one glyph cell through the palette; palette value 0 is transparent.
// Destination pixels outside [0, dest_pixel_count) are not written, and a
// glyph index without a cell in the sheet draws nothing.
void draw_glyph(uint32_t* dest, int64_t dest_pixel_count, int32_t row_length, int64_t start,
                const uint8_t* sheet, int32_t sheet_stride, int32_t glyph_index,
                int32_t glyph_width, int32_t glyph_height, const uint32_t* palette);

// Number of LF bytes up to the terminator.
int64_t count_line_feeds(const char* text);
// Whether a text with this many LF bytes gets a canvas (64 Mi pixels at most).
bool art_canvas_fits(int64_t line_feeds);

// Gives the canvas width x height zero pixels, keeping its memory when the
// size is the same; otherwise the old pixels go before the new ones come, so
// that two canvases are never held at once.
bool remake_canvas(Surface& canvas, WindowHandle window, int32_t width, int32_t height);

// Makes `text` the state's text, sets line_count and gives the ArtCanvas all
// zero pixels at 650 x (8 * line_count + 800). The text is measured first;
// only when its canvas fits does the old canvas make way: its memory is
// reused at the same size and released before a new one is made otherwise,
// so the viewer never holds two canvases. When the canvas would be too large
// the result is false and nothing changes; when its memory can't be had the
// result is false and the old canvas is made and drawn again.
bool layout_art_canvas(ViewerState& state, WindowHandle window, const char* text);

// Draws the text into the canvas (without clearing it first); palette entry
// 255 holds the ramp colour of each character while it is drawn and is white
// again afterwards. The rest of a line that runs past the canvas's last pixel
// is skipped, so a huge line costs a scan rather than a draw per character.
void render_art_text(const char* text, int32_t canvas_width, uint32_t* palette,
                     const uint8_t* sheet, int32_t glyph_width, int32_t glyph_height,
                     int32_t sheet_stride, uint32_t* pixels, int64_t pixel_count);
// The same for the state's text, font selection and ArtCanvas.
void render_art_text(ViewerState& state);

}  // namespace tolka
