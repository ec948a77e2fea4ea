#include "viewer/fonts.h"

#include "viewer/assets/default_palette.h"
#include "viewer/assets/font_sheets.h"

namespace tolka {
namespace {

// Writable: the renderers borrow entry 255 while they draw.
std::array<uint32_t, 256> Font437Palette = make_default_palette();
std::array<uint32_t, 256> FontLatin1Palette = make_default_palette();

void select(ViewerState& state, const BitmapFont& font) {
    state.glyph_sheet = font.sheet;
    state.palette = font.palette;
    state.sheet_stride = font.sheet_stride;
    state.glyph_width = GLYPH_WIDTH;
    state.glyph_height = GLYPH_HEIGHT;
}

}  // namespace

const std::array<uint32_t, 256> DefaultPalette = make_default_palette();

const BitmapFont Font437 = {Font437Sheet.data(), Font437Palette.data(), FONT437_STRIDE,
                            FONT437_CELLS};
const BitmapFont FontLatin1 = {FontLatin1Sheet.data(), FontLatin1Palette.data(), FONT_LATIN1_STRIDE,
                               FONT_LATIN1_CELLS};

void select_font437(ViewerState& state) {
    select(state, Font437);
}

void select_font_latin1(ViewerState& state) {
    select(state, FontLatin1);
}

void toggle_font_selection(ViewerState& state) {
    if (state.glyph_sheet == Font437.sheet) {
        select_font_latin1(state);
    } else if (state.glyph_sheet == FontLatin1.sheet) {
        select_font437(state);
    }
}

bool font437_selected(const ViewerState& state) {
    return state.glyph_sheet == Font437.sheet;
}

FontView selected_font(const ViewerState& state) {
    return {state.glyph_sheet, state.palette, state.sheet_stride, state.glyph_width,
            state.glyph_height};
}

}  // namespace tolka
