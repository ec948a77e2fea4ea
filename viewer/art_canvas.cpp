#include "viewer/art_canvas.h"

#include <algorithm>

#include "platform/window.h"
#include "viewer/assets/color_ramp.h"

namespace tolka {
namespace {

constexpr int32_t RAMP_WRAP_OFFSET = 525;  // ramp_color reads offset 0 from here on
constexpr int32_t LINE_START_OFFSET = 35;  // ramp offset of every line's first character
constexpr int32_t RAMP_STEP = 12;          // four colours further per character
constexpr int32_t LINE_RAMP_LIMIT = 520;   // the 42nd character starts again at 35
constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;

}  // namespace

uint32_t ramp_color(int32_t offset) {
    if (offset < 0 || offset >= RAMP_WRAP_OFFSET) offset = 0;
    const uint8_t* bytes = ColorRamp + offset;
    return uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
}

void draw_glyph(uint32_t* dest, int64_t dest_pixel_count, int32_t row_length, int64_t start,
                const uint8_t* sheet, int32_t sheet_stride, int32_t glyph_index,
                int32_t glyph_width, int32_t glyph_height, const uint32_t* palette) {
    const int64_t cell_left = int64_t{glyph_index} * glyph_width;
    // No cell for this index: nothing to copy, and nothing past the sheet is read.
    if (glyph_index < 0 || cell_left + glyph_width > sheet_stride) return;
    for (int32_t r = 0; r < glyph_height; ++r) {
        const uint8_t* source = sheet + int64_t{r} * sheet_stride + cell_left;
        const int64_t row_start = start + int64_t{r} * row_length;
        for (int32_t c = 0; c < glyph_width; ++c) {
            const uint32_t value = palette[source[c]];
            const int64_t target = row_start + c;
            if (value != 0 && target >= 0 && target < dest_pixel_count) dest[target] = value;
        }
    }
}

int64_t count_line_feeds(const char* text) {
    int64_t count = 0;
    for (const char* p = text; *p != 0; ++p) {
        if (static_cast<uint8_t>(*p) == LF) ++count;
    }
    return count;
}

bool art_canvas_fits(int64_t line_feeds) {
    const int64_t height = 8 * line_feeds + ART_CANVAS_EXTRA_ROWS;
    return line_feeds >= 0 && height * ART_CANVAS_WIDTH <= ART_CANVAS_MAX_PIXELS;
}

bool remake_canvas(Surface& canvas, WindowHandle window, int32_t width, int32_t height) {
    if (canvas.pixels != nullptr && canvas.width == width && canvas.height == height) {
        std::fill_n(canvas.pixels, canvas.pixel_count, 0u);
        return true;
    }
    return surface_create(canvas, window, width, height);
}

bool layout_art_canvas(ViewerState& state, WindowHandle window, const char* text) {
    const int64_t line_feeds = count_line_feeds(text);
    if (!art_canvas_fits(line_feeds)) return false;
    const int32_t height = static_cast<int32_t>(8 * line_feeds + ART_CANVAS_EXTRA_ROWS);
    const int32_t old_height = state.art_canvas.height;
    const bool had_canvas = state.art_canvas.pixels != nullptr;
    if (!remake_canvas(state.art_canvas, window, ART_CANVAS_WIDTH, height)) {
        // The memory for the new canvas couldn't be had: the old one is made
        // and drawn again, so the screen keeps what it showed.
        if (had_canvas && surface_create(state.art_canvas, window, ART_CANVAS_WIDTH, old_height)) {
            render_art_text(state);
        }
        return false;
    }
    state.art_canvas_blank = true;
    state.text = text;
    state.line_count = static_cast<int32_t>(line_feeds);
    return true;
}

void render_art_text(const char* text, int32_t canvas_width, uint32_t* palette,
                     const uint8_t* sheet, int32_t glyph_width, int32_t glyph_height,
                     int32_t sheet_stride, uint32_t* pixels, int64_t pixel_count) {
    if (text == nullptr) return;
    const int64_t line_step = int64_t{glyph_height} * canvas_width;
    int64_t line_base = int64_t{ART_TEXT_TOP} * canvas_width;
    int64_t x = 0;
    int32_t ramp_offset = LINE_START_OFFSET;
    const uint8_t* read = reinterpret_cast<const uint8_t*>(text);
    while (*read != 0) {
        const uint8_t byte = *read;
        if (byte == CR || byte == LF) {
            // CR swallows the byte after it (CR LF is one line end), unless
            // the CR is the last byte: then the text ends here.
            read += (byte == CR && read[1] != 0) ? 2 : 1;
            line_base += line_step;
            x = 0;
            ramp_offset = LINE_START_OFFSET;
            continue;
        }
        if (line_base + x >= pixel_count) {
            // Nothing more of this line lands in the canvas: skip to its end.
            while (*read != 0 && *read != CR && *read != LF) ++read;
            continue;
        }
        palette[255] = ramp_color(ramp_offset);
        ramp_offset += RAMP_STEP;
        if (ramp_offset >= LINE_RAMP_LIMIT) ramp_offset = LINE_START_OFFSET;
        draw_glyph(pixels, pixel_count, canvas_width, line_base + x, sheet, sheet_stride,
                   static_cast<uint8_t>(byte - 32), glyph_width, glyph_height, palette);
        x += glyph_width;
        ++read;
    }
    palette[255] = PALETTE_WHITE;
}

void render_art_text(ViewerState& state) {
    state.art_canvas_blank = false;
    render_art_text(state.text, state.art_canvas.width, state.palette, state.glyph_sheet,
                    state.glyph_width, state.glyph_height, state.sheet_stride,
                    state.art_canvas.pixels, state.art_canvas.pixel_count);
}

}  // namespace tolka
