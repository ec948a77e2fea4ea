#include "viewer/art_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolka {
namespace {

constexpr uint16_t FULL_BLOCK = 0xDB;
constexpr uint16_t UPPER_HALF = 0xDF;
constexpr uint16_t LIGHT_HORIZONTAL = 0xC4;  // a line-drawing code: the ninth column repeats
constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, WHITE = 0xFFFFFF, GREY = 0xAAAAAA;

art::ArtImage image_of(std::vector<art::Cell> cells, int32_t width) {
    art::ArtImage image;
    image.width = width;
    image.height = static_cast<int32_t>(cells.size()) / width;
    image.cells = std::move(cells);
    return image;
}

std::vector<uint32_t> row_of(const art::ArtImage& image, const ArtLayout& layout, int64_t y,
                             bool blink_lit = true) {
    std::vector<uint32_t> row(static_cast<size_t>(layout.width()));
    render_art_row(image, image_font(image), layout, y, blink_lit, row.data());
    return row;
}

TEST(ArtRender, CellsTakeTheirColoursAndGlyphShapes) {
    const art::ArtImage image =
        image_of({{FULL_BLOCK, 0, RED, BLUE}, {' ', 0, RED, BLUE}, {'A', 0, WHITE, 0}}, 3);
    const ArtLayout layout = art_layout(image, image_font(image));
    ASSERT_EQ(layout.width(), 24);
    ASSERT_EQ(layout.height(), 16);
    for (int64_t y = 0; y < 16; ++y) {
        const std::vector<uint32_t> row = row_of(image, layout, y);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(row[x], RED) << x << "," << y;
        for (int x = 8; x < 16; ++x) EXPECT_EQ(row[x], BLUE) << x << "," << y;
        // 'A': ink exactly where the font's bits are set.
        const uint8_t bits = art_font_8x16().rows['A' * 16 + y];
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(row[16 + x], (bits >> (7 - x)) & 1 ? WHITE : 0u) << x << "," << y;
        }
    }
    EXPECT_NE(art_font_8x16().rows['A' * 16 + 8], 0) << "'A' has ink in its middle row";
}

TEST(ArtRender, NinthColumnRepeatsOnlyForLineDrawingCodes) {
    const art::ArtImage image = image_of(
        {{FULL_BLOCK, 0, RED, BLUE}, {LIGHT_HORIZONTAL, 0, WHITE, BLUE}, {'H', 0, WHITE, BLUE}}, 3);
    const ArtLayout layout = art_layout(image, image_font(image), 9, false);
    ASSERT_EQ(layout.width(), 27);
    bool line_row_seen = false;
    for (int64_t y = 0; y < 16; ++y) {
        const std::vector<uint32_t> row = row_of(image, layout, y);
        EXPECT_EQ(row[8], RED) << "full block (0xDB) repeats, row " << y;
        EXPECT_EQ(row[17], row[16]) << "0xC4 repeats its eighth pixel, row " << y;
        line_row_seen |= row[17] == WHITE;
        EXPECT_EQ(row[26], BLUE) << "a letter's ninth column is background, row " << y;
    }
    EXPECT_TRUE(line_row_seen);
}

TEST(ArtRender, VgaAspectStretchesRows) {
    // The upper half block: rows 0..7 ink, 8..15 background.
    const art::ArtImage image = image_of({{UPPER_HALF, 0, WHITE, BLUE}}, 1);
    struct Case {
        int32_t cell_width;
        int64_t height;
        int64_t last_ink_row;
    };
    for (const Case& c : {Case{8, 20, 9}, Case{9, 22, 10}}) {  // 16 rows x 1.2 and x 1.35
        const ArtLayout layout = art_layout(image, image_font(image), c.cell_width, true);
        ASSERT_EQ(layout.height(), c.height) << c.cell_width;
        for (int64_t y = 0; y < c.height; ++y) {
            EXPECT_EQ(row_of(image, layout, y)[0], y <= c.last_ink_row ? WHITE : BLUE)
                << "cell width " << c.cell_width << ", row " << y;
        }
    }
}

TEST(ArtRender, BlinkHidesTheForegroundOnlyWithoutIceColours) {
    art::ArtImage image = image_of({{FULL_BLOCK, art::CELL_BLINK, WHITE, BLUE}}, 1);
    const ArtLayout layout = art_layout(image, image_font(image));
    EXPECT_EQ(row_of(image, layout, 0, true)[0], WHITE);
    EXPECT_EQ(row_of(image, layout, 0, false)[0], BLUE);
    image.ice_colours = true;
    EXPECT_EQ(row_of(image, layout, 0, false)[0], WHITE);
}

TEST(ArtRender, FontByNameEmbeddedFontAndMissingGlyphs) {
    struct Case {
        const char* name;
        int32_t height;
    };
    for (const Case& c : {Case{"", 16}, Case{"IBM VGA", 16}, Case{"IBM VGA50", 8},
                          Case{"ibm vga50 437", 8}, Case{"IBM EGA43", 8}, Case{"IBM EGA", 16}}) {
        art::ArtImage image;
        image.font_name = c.name;
        EXPECT_EQ(image_font(image).height, c.height) << c.name;
    }
    // An XBin font of 4 rows whose glyph 1 is solid; glyph 300 is past its end.
    art::ArtImage image = image_of({{1, 0, WHITE, BLUE}, {300, 0, WHITE, BLUE}}, 2);
    image.font = art::EmbeddedFont{4, 256, std::vector<uint8_t>(256 * 4)};
    for (int r = 0; r < 4; ++r) image.font->rows[4 + r] = 0xFF;
    const ArtLayout layout = art_layout(image, image_font(image));
    ASSERT_EQ(layout.height(), 4);
    const std::vector<uint32_t> row = row_of(image, layout, 3);
    EXPECT_EQ(row[0], WHITE);
    EXPECT_EQ(row[8], BLUE);
    EXPECT_EQ(other_font(image_font(image)).height, 16);
    EXPECT_EQ(other_font(art_font_8x16()).height, 8);
}

TEST(ArtRender, WideArtShrinksToTheTargetWidthByAveraging) {
    const art::ArtImage image =
        image_of({{FULL_BLOCK, 0, RED, 0}, {' ', 0, GREY, BLUE}}, 2);  // 16 x 16 pixels
    const ArtLayout layout = art_layout(image, image_font(image));
    struct Case {
        int32_t target;
        std::vector<uint32_t> first_row;
    };
    for (const Case& c : {Case{8, {RED, RED, RED, RED, BLUE, BLUE, BLUE, BLUE}},
                          // 16 / 5: pixel 2 covers columns 6, 7 (red) and 8 (blue).
                          Case{5, {RED, RED, 0xAA0055, BLUE, BLUE}}}) {
        ASSERT_EQ(shrunk_width(layout, c.target), c.target);
        const int64_t height = shrunk_height(layout, c.target);
        EXPECT_EQ(height, 16 * c.target / 16);
        std::vector<uint32_t> pixels(static_cast<size_t>(c.target * (height + 1)), 7);
        render_art_rows(image, image_font(image), layout, true, 0, static_cast<int32_t>(height + 1),
                        {pixels.data(), c.target, c.target});
        EXPECT_EQ(std::vector<uint32_t>(pixels.begin(), pixels.begin() + c.target), c.first_row);
        EXPECT_EQ(pixels.back(), 7u) << "rows past the picture are left alone";
    }
    EXPECT_EQ(shrunk_width(layout, 650), 16) << "narrow art keeps its size";
}

}  // namespace
}  // namespace tolka
