#include "viewer/art_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "viewer/assets/font_sheets.h"

namespace tolka {
namespace {

using testing::make_state;
using testing::pixel;

constexpr int32_t W = ART_CANVAS_WIDTH;

// Lays out and renders `text` (kept alive by the caller) with the font
// selection already in `state`.
void lay_out_and_render(ViewerState& state, const std::string& text) {
    ASSERT_TRUE(layout_art_canvas(state, nullptr, text.c_str()));
    render_art_text(state);
}

// The top 800 rows of the canvas: every canvas has them, whatever its LF count.
std::vector<uint32_t> picture_of(const std::string& text) {
    auto state = make_state();
    lay_out_and_render(*state, text);
    const Surface& canvas = state->art_canvas;
    return {canvas.pixels, canvas.pixels + 800 * W};
}

// The colour the first `column`-th character (1-based) of a line is drawn in.
uint32_t column_colour(int32_t column) {
    return ramp_color(35 + 12 * ((column - 1) % 41));
}

TEST(RampColor, ReadsBlueGreenRedAtAnyByteOffset) {
    struct Case {
        int32_t offset;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0x000000},  // colour 0, black
        {3, 0x0000FF},  // colour 1
        {3 * 59, 0xFF0000},
        {3 * 87, 0xFFFF00},
        {3 * 146, 0x00FFFF},
        {3 * 174, 0x001AFF},
        // Between colours 11 (66 00 FF) and 12 (66 00 FF): blue from 11's red,
        // green from 12's blue, red from 12's green.
        {35, 0x00FF66},
        {524, 0x00FF00},  // 174's red byte, then 175's blue and green
        {525, 0x000000},  // colour 175 itself is never read: 525 reads offset 0
        {9999, 0x000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ramp_color(c.offset), c.colour) << "offset " << c.offset;
    }
}

TEST(DrawGlyph, IndexWithoutCellDrawsNothing) {
    std::vector<uint32_t> dest(64 * 64, 0);
    for (int32_t index : {FONT437_CELLS, 223, 255, -1}) {
        draw_glyph(dest.data(), static_cast<int64_t>(dest.size()), 64, 0, Font437Sheet.data(),
                   FONT437_STRIDE, index, 8, 8, DefaultPalette.data());
    }
    draw_glyph(dest.data(), static_cast<int64_t>(dest.size()), 64, 0, FontLatin1Sheet.data(),
               FONT_LATIN1_STRIDE, FONT_LATIN1_CELLS, 8, 8, DefaultPalette.data());
    EXPECT_EQ(std::set<uint32_t>(dest.begin(), dest.end()), std::set<uint32_t>{0});
    // The last cell of each sheet does exist.
    draw_glyph(dest.data(), static_cast<int64_t>(dest.size()), 64, 0, Font437Sheet.data(),
               FONT437_STRIDE, FONT437_CELLS - 1, 8, 8, DefaultPalette.data());
    EXPECT_NE(std::set<uint32_t>(dest.begin(), dest.end()).count(0xFFFFFF), 0u);
}

TEST(DrawGlyph, WritesNothingOutsideTheDestination) {
    // A block glyph (code 219) overlapping both ends of a 3-row destination,
    // placed inside a larger buffer whose guard rows must stay untouched.
    std::vector<uint32_t> buffer(5 * 16, 0);
    uint32_t* dest = buffer.data() + 16;
    const int64_t dest_count = 3 * 16;
    const int32_t block = 219 - 32;
    draw_glyph(dest, dest_count, 16, -4 * 16 + 2, Font437Sheet.data(), FONT437_STRIDE, block, 8, 8,
               DefaultPalette.data());
    draw_glyph(dest, dest_count, 16, 2 * 16 + 4, Font437Sheet.data(), FONT437_STRIDE, block, 8, 8,
               DefaultPalette.data());
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(buffer[i], 0u);
        EXPECT_EQ(buffer[4 * 16 + i], 0u);
    }
    EXPECT_EQ(dest[0 * 16 + 2], 0xFFFFFFu);   // first glyph's bottom rows land in rows 0..3
    EXPECT_EQ(dest[2 * 16 + 11], 0xFFFFFFu);  // second glyph's top row lands in row 2
}

TEST(LayoutArtCanvas, SizesTheCanvasByLineFeeds) {
    auto state = make_state();
    const std::string text = "a\r\nb\rc\n\n";  // three LF bytes; the lone CR doesn't count
    ASSERT_TRUE(layout_art_canvas(*state, nullptr, text.c_str()));
    EXPECT_EQ(state->text, text.c_str());
    EXPECT_EQ(state->line_count, 3);
    EXPECT_EQ(state->art_canvas.width, 650);
    EXPECT_EQ(state->art_canvas.height, 8 * 3 + 800);

    const std::string empty;
    ASSERT_TRUE(layout_art_canvas(*state, nullptr, empty.c_str()));
    EXPECT_EQ(state->line_count, 0);
    EXPECT_EQ(state->art_canvas.height, 800);
    render_art_text(*state);
    const Surface& canvas = state->art_canvas;
    EXPECT_EQ(std::set<uint32_t>(canvas.pixels, canvas.pixels + canvas.pixel_count),
              std::set<uint32_t>{0});
}

TEST(LayoutArtCanvas, RefusesACanvasOver64MiPixelsAndKeepsTheOldOne) {
    auto state = make_state();
    const std::string small = "x\n";
    ASSERT_TRUE(layout_art_canvas(*state, nullptr, small.c_str()));
    const uint32_t* old_pixels = state->art_canvas.pixels;

    const int64_t max_rows = ART_CANVAS_MAX_PIXELS / 650;
    const int64_t fitting = (max_rows - 800) / 8;
    EXPECT_TRUE(art_canvas_fits(fitting));
    EXPECT_FALSE(art_canvas_fits(fitting + 1));

    const std::string huge(static_cast<size_t>(fitting + 1), '\n');
    EXPECT_FALSE(layout_art_canvas(*state, nullptr, huge.c_str()));
    EXPECT_EQ(state->text, small.c_str());
    EXPECT_EQ(state->line_count, 1);
    EXPECT_EQ(state->art_canvas.pixels, old_pixels);
    EXPECT_EQ(state->art_canvas.height, 808);
}

TEST(LayoutArtCanvas, ANewTextOfTheSameSizeTakesTheOldCanvasMemory) {
    auto state = make_state();
    const std::string first = "first\n", second = "other\n", longer = "a\nb\n";
    lay_out_and_render(*state, first);
    const uint32_t* memory = state->art_canvas.pixels;
    ASSERT_TRUE(layout_art_canvas(*state, nullptr, second.c_str()));
    EXPECT_EQ(state->art_canvas.pixels, memory);
    const Surface& canvas = state->art_canvas;
    EXPECT_EQ(std::count(canvas.pixels, canvas.pixels + canvas.pixel_count, 0u),
              canvas.pixel_count);  // all zero again
    ASSERT_TRUE(layout_art_canvas(*state, nullptr, longer.c_str()));
    EXPECT_EQ(state->art_canvas.height, 816);
}

TEST(RenderArtText, NoFileLoadedTextStartsAtColumn216OfRow100) {
    const std::string text = std::string(27, ' ') + "No File Loaded";
    auto state = make_state();
    lay_out_and_render(*state, text);
    const Surface& canvas = state->art_canvas;
    int32_t first_x = W, rows_with_ink = 0;
    for (int32_t y = 0; y < canvas.height; ++y) {
        bool ink = false;
        for (int32_t x = 0; x < W; ++x) {
            if (pixel(canvas, x, y) != 0) {
                ink = true;
                first_x = std::min(first_x, x);
                EXPECT_GE(y, 100);
                EXPECT_LT(y, 108);
            }
        }
        rows_with_ink += ink;
    }
    EXPECT_GE(first_x, 216);
    EXPECT_LT(first_x, 224);
    EXPECT_GT(rows_with_ink, 4);
}

TEST(RenderArtText, LineEndsDrawTheSamePicture) {
    struct Case {
        std::string text;
        std::string same_as;
    };
    const Case cases[] = {
        {"ab\r\nc", "ab\nc"},
        {"ab\rxc", "ab\nc"},     // the byte after a CR is swallowed, whatever it is
        {"a\r\r\nb", "a\n\nb"},  // the second CR is swallowed, the LF ends another line
        {"ab\r", "ab"},          // a CR as the last byte ends the text
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(picture_of(c.text) == picture_of(c.same_as))
            << "text with " << c.text.size() << " bytes";
    }
    EXPECT_NE(picture_of("ab\nc"), picture_of("abc"));
}

TEST(RenderArtText, EachColumnHasItsRampColourAndThe42ndRepeatsTheFirst) {
    const std::string line(43, '\xDB');  // full blocks: every glyph pixel is ink
    const std::string text = line + "\n" + line;
    auto state = make_state();
    lay_out_and_render(*state, text);
    const Surface& canvas = state->art_canvas;
    for (int32_t column = 1; column <= 43; ++column) {
        const int32_t x = (column - 1) * 8;
        // The 82nd character and later would wrap; 43 stay on their rows.
        EXPECT_EQ(pixel(canvas, x + 3, 100), column_colour(column)) << "column " << column;
        EXPECT_EQ(pixel(canvas, x + 3, 108 + 7), column_colour(column)) << "line 2, " << column;
    }
    EXPECT_EQ(pixel(canvas, 0, 100), pixel(canvas, 41 * 8, 100));
    EXPECT_NE(pixel(canvas, 0, 100), pixel(canvas, 8, 100));
    EXPECT_EQ(state->palette[255], 0xFFFFFFu);
}

TEST(RenderArtText, LongLinesContinueOnTheNextPixelRowAndStopAtTheCanvasEnd) {
    auto state = make_state();
    // 82 full blocks: the 82nd starts at x = 648 and wraps to columns 0..5
    // one pixel row lower.
    const std::string text(82, '\xDB');
    lay_out_and_render(*state, text);
    const Surface& canvas = state->art_canvas;
    EXPECT_EQ(pixel(canvas, 648, 100), column_colour(82));
    EXPECT_EQ(pixel(canvas, 5, 101), column_colour(82));
    EXPECT_EQ(pixel(canvas, 6, 100), column_colour(1));  // row 100 itself keeps the first glyph

    // Lone CRs end lines that the canvas height doesn't count: lines past the
    // bottom are dropped instead of written beyond the canvas (ASan watches).
    std::string many_lines;
    for (int i = 0; i < 120; ++i) many_lines += "\xDB\rx";
    lay_out_and_render(*state, many_lines);
    EXPECT_EQ(canvas.height, 800);
    EXPECT_EQ(pixel(canvas, 0, 100 + 8 * 86 + 7), column_colour(1));  // the 87th line fits
    EXPECT_EQ(pixel(canvas, 0, 799), column_colour(1));               // the 88th is cut
    EXPECT_EQ(state->palette[255], 0xFFFFFFu);
}

// The part of a line past the canvas's last pixel is skipped, not drawn
// character by character; the lines after it are drawn as before.
TEST(RenderArtText, ALineRunningPastTheCanvasEndsWhereItLeavesIt) {
    const int64_t pixels = int64_t{W} * 800;
    const size_t landing =
        static_cast<size_t>((pixels - 100 * W) / 8 + 1);  // glyphs that start inside
    const std::string tail = "\rAB\r\nC";
    EXPECT_TRUE(picture_of(std::string(10'000'000, '\xDB') + tail) ==
                picture_of(std::string(landing, '\xDB') + tail));
    EXPECT_NE(picture_of(std::string(landing, '\xDB') + tail),
              picture_of(std::string(landing, '\xDB')));
}

TEST(RenderArtText, FontToggleKeepsPositionsAndColours) {
    std::string text;
    for (int code = 33; code < 256; ++code) {
        if (code == 127) continue;
        text += static_cast<char>(code);
        if (code % 40 == 0) text += "\r\n";
    }
    auto latin1 = make_state();
    auto cp437 = make_state();
    toggle_font_selection(*latin1);
    ASSERT_FALSE(font437_selected(*latin1));
    lay_out_and_render(*latin1, text);
    lay_out_and_render(*cp437, text);
    toggle_font_selection(*latin1);
    EXPECT_TRUE(font437_selected(*latin1));

    // Both draw each character inside the same 8 x 8 cell in the same single
    // colour; only the shapes differ.
    const Surface& a = latin1->art_canvas;
    const Surface& b = cp437->art_canvas;
    bool shapes_differ = false;
    for (int32_t cell_y = 0; cell_y < a.height / 8; ++cell_y) {
        for (int32_t cell_x = 0; cell_x < 81; ++cell_x) {
            std::set<uint32_t> colours_a, colours_b;
            for (int32_t r = 0; r < 8; ++r) {
                for (int32_t c = 0; c < 8; ++c) {
                    const uint32_t pa = pixel(a, cell_x * 8 + c, cell_y * 8 + r);
                    const uint32_t pb = pixel(b, cell_x * 8 + c, cell_y * 8 + r);
                    if (pa) colours_a.insert(pa);
                    if (pb) colours_b.insert(pb);
                    shapes_differ |= (pa != 0) != (pb != 0);
                }
            }
            EXPECT_LE(colours_a.size(), 1u);
            if (!colours_a.empty() && !colours_b.empty()) {
                EXPECT_EQ(colours_a, colours_b) << "cell " << cell_x << "," << cell_y;
            }
        }
    }
    EXPECT_TRUE(shapes_differ);
}

}  // namespace
}  // namespace tolka
