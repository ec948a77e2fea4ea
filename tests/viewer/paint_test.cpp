// What reaches the client area, and when.
#include <string>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/assets/tables.h"
#include "viewer/fonts.h"
#include "viewer/panel.h"

namespace tolka {
namespace {

// Lines of box-drawing bytes, which the two fonts draw differently.
std::string tall_art() {
    std::string text;
    for (int i = 0; i < 60; ++i) text += std::string(40, '\xC4') + "\n";
    return text;
}

TEST_F(ViewerTest, TheCanvasIsPaintedAtTheScrollOffsetAndThePanelBesideIt) {
    write_art(ArtTable[1], tall_art());
    headless_hold_key(VK_DOWN, 1, 151);
    open_viewer();
    run_to(150);

    ASSERT_EQ(state().scroll_offset, -12);
    EXPECT_TRUE(art_on_screen_matches_canvas());
    const Surface& panel = state().panel_canvas;
    for (int32_t y = 0; y < headless_client_height(); y += 37) {
        for (int32_t x = 650; x < headless_client_width(); ++x) {
            ASSERT_EQ(screen(x, y), panel.pixels[y * panel.width + (x - 650)]) << x << "," << y;
        }
    }
}

// After a redraw the top 16 rows are left to the next repaint of the whole
// client area by the scroll tick.
TEST_F(ViewerTest, ARedrawLeavesTheTopBandToTheNextScrollTick) {
    write_art(ArtTable[1], tall_art());
    headless_hold_key(VK_DOWN, 1, 24 * 50 + 1);  // offset -96: text rows in the band
    open_viewer();
    run_to(24 * 50 + 10);
    ASSERT_EQ(state().scroll_offset, -96);
    ASSERT_TRUE(art_on_screen_matches_canvas());

    toggle_font(state());
    request_redraw(headless_window());
    run_to(24 * 50 + 11);
    EXPECT_TRUE(art_on_screen_matches_canvas(16));
    EXPECT_FALSE(art_on_screen_matches_canvas(0));

    run_to(25 * 50);
    EXPECT_TRUE(art_on_screen_matches_canvas(0));
}

TEST_F(ViewerTest, FontToggleRedrawsTheSameCanvas) {
    write_art(ArtTable[1], tall_art());
    headless_tap_key(VK_F1, 150);
    open_viewer();
    run_to(190);
    const uint32_t* before = state().art_canvas.pixels;
    run_to(200);
    EXPECT_FALSE(font437_selected(state()));
    EXPECT_EQ(state().art_canvas.pixels, before);
    EXPECT_TRUE(art_on_screen_matches_canvas());
}

}  // namespace
}  // namespace tolka
