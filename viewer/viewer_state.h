// ViewerState: the viewer's one record, and the small records of the side
// panel and the font selection that it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "art/art_image.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace tolka {

constexpr int PATH_CHARS = 260;
constexpr int TITLE_LINE_CHARS = 512;
constexpr int PARTICLE_COUNT = 50;

// One bitmap font: a strip of glyph cells, one palette index per pixel,
// and its own writable palette.
struct BitmapFont {
    const uint8_t* sheet;
    uint32_t* palette;  // 256 pixel values
    int32_t sheet_stride;
    int32_t cell_count;
};

struct Particle {
    int32_t colour;
    int32_t x;
    int32_t y;
    int32_t speed;
};

struct ParticleField {
    Particle particles[PARTICLE_COUNT];
};

struct SineScroller {
    int32_t char_index;
    int32_t sub_step;
    double phase;
    bool cycle_colours;
};

// How art is coloured: the quarrelwood pack's own plain text cycles the
// colour ramp; the art of every other pack is drawn in its own colours.
enum class ArtStyle : uint8_t { ramp, file_colours };

struct ViewerState {
    uintptr_t instance;
    char working_directory[PATH_CHARS];
    std::unique_ptr<char[]> text_buffer;  // file size + 1 bytes, zero-terminated
    const char* text;
    int32_t line_count;
    int32_t art_index;
    int32_t song_index;
    int32_t scroll_offset;
    ArtStyle art_style;
    // The upper scroller's text when the pack brings its own (null: the
    // built-in credits), `credits_size` bytes.
    const char* credits_text;
    size_t credits_size;
    // Font selection: the five fields change together.
    const uint8_t* glyph_sheet;
    uint32_t* palette;
    int32_t sheet_stride;
    int32_t glyph_width;
    int32_t glyph_height;
    char title_line[TITLE_LINE_CHARS];
    // The shown file decoded, while art is drawn in the file's own colours
    // (art_style file_colours); the art canvas then holds only the band of
    // it that the window shows.
    std::optional<art::ArtImage> art_image;
    bool art_blinks;      // some cell of art_image blinks
    int32_t blink_ticks;  // scroll ticks since the shown art was laid out
    // "title by author / group" of the shown file's SAUCE record, between
    // margins, for the upper scroller; empty when the file has none.
    char sauce_line[TITLE_LINE_CHARS];
    Surface art_canvas;
    // The art canvas holds only zero pixels (just made or cleared, nothing
    // drawn since), so the redraw need not clear it first: its untouched
    // pages then never have to be brought in.
    bool art_canvas_blank;
    Surface panel_canvas;
    SineScroller title_scroller;
    SineScroller credits_scroller;
    ParticleField particles;
    double logo_phase;
};

}  // namespace tolka
