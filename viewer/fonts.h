// The two bitmap fonts, their palettes and the font selection of ViewerState.
// The art renderer and both panel scrollers draw with whichever font is
// selected, so a toggle shows everywhere from the next draw on.
#pragma once

#include <array>
#include <cstdint>

#include "viewer/viewer_state.h"

namespace tolka {

constexpr int32_t GLYPH_WIDTH = 8;
constexpr int32_t GLYPH_HEIGHT = 8;
constexpr int32_t FONT437_CELLS = 192;                                   // codes 32..223
constexpr int32_t FONT437_STRIDE = FONT437_CELLS * GLYPH_WIDTH;          // 1536
constexpr int32_t FONT_LATIN1_CELLS = 224;                               // codes 32..255
constexpr int32_t FONT_LATIN1_STRIDE = FONT_LATIN1_CELLS * GLYPH_WIDTH;  // 1792
constexpr uint32_t PALETTE_WHITE = 0x00FFFFFFu;

// 256 pixel values 0x00RRGGBB; entry 0 is black (transparent in glyphs).
extern const std::array<uint32_t, 256> DefaultPalette;

// Sheets and writable palettes (each starts as a copy of DefaultPalette).
extern const BitmapFont Font437;
extern const BitmapFont FontLatin1;

// The five font-selection fields of ViewerState, as one value to pass around.
struct FontView {
    const uint8_t* sheet;
    uint32_t* palette;
    int32_t sheet_stride;
    int32_t glyph_width;
    int32_t glyph_height;
};

void select_font437(ViewerState& state);
void select_font_latin1(ViewerState& state);
// Font437 -> FontLatin1 -> Font437; a selection that is neither is left alone.
void toggle_font_selection(ViewerState& state);
bool font437_selected(const ViewerState& state);
FontView selected_font(const ViewerState& state);

}  // namespace tolka
