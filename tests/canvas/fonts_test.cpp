#include "viewer/fonts.h"

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "viewer/assets/font_sheets.h"

namespace tolka {
namespace {

// The 8 rows of a cell, one byte each, leftmost pixel in the top bit.
std::array<uint8_t, 8> cell_bits(const uint8_t* sheet, int32_t stride, int32_t index) {
    std::array<uint8_t, 8> rows{};
    for (int32_t r = 0; r < 8; ++r) {
        for (int32_t c = 0; c < 8; ++c) {
            if (sheet[r * stride + index * 8 + c] != 0) rows[r] |= 0x80 >> c;
        }
    }
    return rows;
}

bool empty(const std::array<uint8_t, 8>& rows) {
    return rows == std::array<uint8_t, 8>{};
}

TEST(DefaultPalette, CubeAndFixedEntries) {
    struct Case {
        int entry;
        uint32_t value;
    };
    const Case cases[] = {
        {0, 0x000000},   {1, 0x800000},   {7, 0xC0C0C0},   {8, 0xC0DCC0},   {9, 0xA6CAF0},
        {10, 0x402000},  {82, 0x404040},  {223, 0xE060C0}, {245, 0xA0C0C0}, {246, 0xFFFBF0},
        {247, 0xA0A0A4}, {248, 0x808080}, {252, 0x0000FF}, {253, 0xFF00FF}, {255, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultPalette[c.entry], c.value) << c.entry;
    for (const BitmapFont* font : {&Font437, &FontLatin1}) {
        for (int i = 0; i < 256; ++i) EXPECT_EQ(font->palette[i], DefaultPalette[i]) << i;
    }
}

TEST(FontSheets, InkAndBackgroundOnlyAndTheSpecialCells) {
    for (uint8_t byte : Font437Sheet) ASSERT_TRUE(byte == 0 || byte == 255);
    for (uint8_t byte : FontLatin1Sheet) ASSERT_TRUE(byte == 0 || byte == 255);

    const uint8_t* cp437 = Font437Sheet.data();
    const uint8_t* latin1 = FontLatin1Sheet.data();
    EXPECT_TRUE(empty(cell_bits(cp437, FONT437_STRIDE, 0)));
    EXPECT_TRUE(empty(cell_bits(latin1, FONT_LATIN1_STRIDE, 0)));
    EXPECT_TRUE(empty(cell_bits(latin1, FONT_LATIN1_STRIDE, 160 - 32)));
    for (int code : {65, 122, 126, 176, 196, 219, 223}) {  // A z ~ and shapes
        EXPECT_FALSE(empty(cell_bits(cp437, FONT437_STRIDE, code - 32))) << code;
    }
    for (int code : {65, 122, 161, 196, 223, 255}) {
        EXPECT_FALSE(empty(cell_bits(latin1, FONT_LATIN1_STRIDE, code - 32))) << code;
    }
    // 219 is the full block, 176 the light shade in code page 437.
    EXPECT_EQ(cell_bits(cp437, FONT437_STRIDE, 219 - 32),
              (std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // 169, the reversed not sign, mirrors 170, the not sign.
    auto reversed = cell_bits(cp437, FONT437_STRIDE, 169 - 32);
    const auto not_sign = cell_bits(cp437, FONT437_STRIDE, 170 - 32);
    for (uint8_t& row : reversed) {
        uint8_t mirrored = 0;
        for (int bit = 0; bit < 8; ++bit) mirrored |= ((row >> bit) & 1) << (7 - bit);
        row = mirrored;
    }
    EXPECT_EQ(reversed, not_sign);
    EXPECT_FALSE(empty(not_sign));
    // 128..159 all show the same hollow box in FontLatin1.
    const auto box = cell_bits(latin1, FONT_LATIN1_STRIDE, 128 - 32);
    EXPECT_FALSE(empty(box));
    for (int code = 129; code <= 159; ++code) {
        EXPECT_EQ(cell_bits(latin1, FONT_LATIN1_STRIDE, code - 32), box) << code;
    }
    // The two fonts differ where the code pages differ: 196 is a box line in
    // one and A with diaeresis in the other.
    EXPECT_NE(cell_bits(cp437, FONT437_STRIDE, 196 - 32),
              cell_bits(latin1, FONT_LATIN1_STRIDE, 196 - 32));
}

TEST(FontSelection, SelectAndToggleChangeAllFiveFieldsTogether) {
    ViewerState state{};
    select_font437(state);
    EXPECT_EQ(state.glyph_sheet, Font437.sheet);
    EXPECT_EQ(state.palette, Font437.palette);
    EXPECT_EQ(state.sheet_stride, 1536);
    EXPECT_EQ(state.glyph_width, 8);
    EXPECT_EQ(state.glyph_height, 8);
    toggle_font_selection(state);
    EXPECT_EQ(state.glyph_sheet, FontLatin1.sheet);
    EXPECT_EQ(state.palette, FontLatin1.palette);
    EXPECT_EQ(state.sheet_stride, 1792);
    EXPECT_NE(Font437.palette, FontLatin1.palette);
    toggle_font_selection(state);
    EXPECT_TRUE(font437_selected(state));
    EXPECT_EQ(state.sheet_stride, 1536);
}

}  // namespace
}  // namespace tolka
