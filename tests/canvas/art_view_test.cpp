// The viewer's band of decoded art: cell width and shrinking by the art's
// width, and blinking cells over the scroll ticks.
#include "viewer/art_view.h"

#include "tests/canvas/canvas_fixture.h"
#include "viewer/art_canvas.h"

namespace tolka {
namespace {

art::ArtImage blank_image(int32_t columns, int32_t rows) {
    art::ArtImage image;
    image.width = columns;
    image.height = rows;
    image.cells.resize(size_t(columns) * size_t(rows));
    return image;
}

TEST(ArtView, CellWidthAndShrinkingFollowTheArtsWidth) {
    struct Case {
        int32_t columns;
        art::LetterSpacing spacing;
        int32_t cell_width;
        int64_t height;  // of 10 rows of 16 pixels, once shrunk to 650 across
    };
    constexpr auto nine = art::LetterSpacing::nine, eight = art::LetterSpacing::eight;
    for (const Case& c : {Case{72, nine, 9, 160}, Case{80, nine, 8, 160}, Case{80, eight, 8, 160},
                          Case{160, eight, 8, 160 * 650 / 1280}}) {
        auto state = testing::make_state();
        state->art_image = blank_image(c.columns, 10);
        state->art_image->spacing = c.spacing;
        const ShownArt shown = shown_art(*state);
        EXPECT_EQ(shown.layout.cell_width, c.cell_width) << c.columns;
        EXPECT_EQ(shown.height, c.height) << c.columns;
        EXPECT_EQ(scroll_floor(*state), 240 - c.height);
    }
}

TEST(ArtView, BlinkingCellsAlternateEveryHalfPeriod) {
    auto state = testing::make_state();
    ASSERT_TRUE(surface_create(state->art_canvas, nullptr, ART_CANVAS_WIDTH, 567));
    art::ArtImage image = blank_image(1, 1);
    image.cells[0] = {0xDB, art::CELL_BLINK, 0xFFFFFF, 0x0000AA};
    state->art_image = image;
    state->art_blinks = true;
    auto shown_pixel = [&] {
        draw_art_band(*state);
        return testing::pixel(state->art_canvas, 0, ART_TEXT_TOP);
    };
    EXPECT_EQ(shown_pixel(), 0xFFFFFFu);
    for (int tick = 1; tick < BLINK_HALF_PERIOD_TICKS; ++tick) EXPECT_FALSE(blink_tick(*state));
    EXPECT_TRUE(blink_tick(*state));
    EXPECT_EQ(shown_pixel(), 0x0000AAu);
    for (int tick = 1; tick < BLINK_HALF_PERIOD_TICKS; ++tick) EXPECT_FALSE(blink_tick(*state));
    EXPECT_TRUE(blink_tick(*state));
    EXPECT_EQ(shown_pixel(), 0xFFFFFFu);
    state->art_blinks = false;  // iCE colours or no blinking cell: nothing to redraw
    EXPECT_FALSE(blink_tick(*state));
    // Shrunk art (160 columns) keeps its blinking cells lit.
    state->art_image = blank_image(160, 1);
    state->art_blinks = true;
    for (int tick = 0; tick < 2 * BLINK_HALF_PERIOD_TICKS; ++tick) EXPECT_FALSE(blink_tick(*state));
}

}  // namespace
}  // namespace tolka
