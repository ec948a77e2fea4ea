#include "viewer/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "canvas_fixture.h"
#include "viewer/art_canvas.h"
#include "viewer/assets/logo.h"

namespace tolka {
namespace {

using testing::faded;
using testing::make_state;
using testing::pixel;

struct Panel {
    std::unique_ptr<ViewerState> state = make_state();
    RandomGenerator random;

    Panel() {
        init_scrollers(*state);
        EXPECT_TRUE(surface_create(state->panel_canvas, nullptr, PANEL_WIDTH, PANEL_HEIGHT));
        init_particles(state->particles, PANEL_HEIGHT, PANEL_WIDTH, random);
    }

    // Slow bars in rows 1..50, away from the stripe, the logo and the
    // scrollers, and far from the right edge for the frames a test runs.
    void park_particles() {
        int32_t row = 1;
        for (Particle& p : state->particles.particles) p = {0x000040, 60, row++, 1};
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) panel_frame(*state, random);
    }

    const Surface& panel() const { return state->panel_canvas; }

    void compose_title(const std::string& title) {
        const std::string line =
            std::string(27, ' ') + "current song : " + title + std::string(27, ' ');
        std::memcpy(state->title_line, line.c_str(), line.size() + 1);
    }
};

// Whether every opaque logo pixel is on the panel with its top row at `top`.
bool logo_at(const Surface& panel, int32_t top) {
    for (int32_t j = 0; j < LOGO_HEIGHT; ++j) {
        for (int32_t i = 0; i < LOGO_WIDTH; ++i) {
            const uint8_t index = LogoPicture[j * LOGO_WIDTH + i];
            if (index != 0 && pixel(panel, 20 + i, top + j) != LogoPalette[index]) return false;
        }
    }
    return true;
}

bool ink_in_rows(const Surface& panel, int32_t first, int32_t last) {
    for (int32_t y = first; y <= last; ++y) {
        for (int32_t x = 1; x < panel.width; ++x) {
            if (pixel(panel, x, y) != 0) return true;
        }
    }
    return false;
}

// Runs frames until the scroller's char_index starts again; returns the
// highest char_index seen.
int32_t highest_index_before_restart(Panel& p, const SineScroller& scroller, int limit) {
    int32_t highest = scroller.char_index;
    for (int frame = 0; frame < limit; ++frame) {
        p.frames(1);
        if (scroller.char_index == 0 && highest > 0) return highest;
        highest = std::max(highest, scroller.char_index);
    }
    return -1;
}

TEST(InitParticles, FourDrawsPerParticleInOrder) {
    Panel p;
    // The generator's first four values are 41, 18467, 6334 and 26500.
    const Particle& first = p.state->particles.particles[0];
    EXPECT_EQ(first.colour, 41 + 1);
    EXPECT_EQ(first.speed, 18467 % 10 + 1);
    EXPECT_EQ(first.x, 6334 % 190 + 1);
    EXPECT_EQ(first.y, 26500 % 639 + 1);
    for (const Particle& particle : p.state->particles.particles) {
        EXPECT_GE(particle.colour, 1);
        EXPECT_LE(particle.colour, 32768);
        EXPECT_GE(particle.speed, 1);
        EXPECT_LE(particle.speed, 10);
        EXPECT_GE(particle.x, 1);
        EXPECT_LE(particle.x, 190);
        EXPECT_GE(particle.y, 1);
        EXPECT_LE(particle.y, 639);
    }
}

TEST(PanelFrame, FadesAWhitePixelOutInSixFrames) {
    Panel p;
    p.park_particles();
    Surface& panel = p.state->panel_canvas;
    panel.pixels[5] = 0x00FFFFFF;  // row 0: only the stripe's column 0 is drawn there
    panel.pixels[6] = 0xFF000000;  // the top byte fades too
    for (uint32_t level : {205u, 155u, 105u, 55u, 5u, 0u}) {
        p.frames(1);
        EXPECT_EQ(panel.pixels[5], level << 16 | level << 8 | level);
    }
    EXPECT_EQ(panel.pixels[6], 0u);
}

TEST(PanelFrame, LeftColumnShowsTheFadedRampStripe) {
    Panel p;
    p.park_particles();
    for (int frame = 1; frame <= 2; ++frame) {
        p.frames(1);
        for (int32_t y = 0; y < PANEL_HEIGHT; ++y) {
            // Row 0 is colour 0; then colours 1..174 over and over.
            const int32_t colour = y == 0 ? 0 : (y - 1) % 174 + 1;
            ASSERT_EQ(pixel(p.panel(), 0, y), faded(ramp_color(3 * colour)))
                << "frame " << frame << ", row " << y;
        }
    }
    EXPECT_EQ(pixel(p.panel(), 0, 175), faded(0x0000FF));  // colour 1 again
}

TEST(PanelFrame, ParticlePassing190RestartsAtColumn0OnANewRow) {
    Panel p;
    p.park_particles();
    Particle* bars = p.state->particles.particles;
    bars[7] = {0x4321, 185, 300, 6};  // 191: above 190
    bars[8] = {0x5555, 184, 320, 6};  // 190: stays
    RandomGenerator predicted = p.random;
    const int32_t new_row = random_next(predicted) % 639 + 1;

    p.frames(1);
    EXPECT_EQ(bars[7].x, 0);
    EXPECT_EQ(bars[7].y, new_row);
    EXPECT_EQ(bars[7].speed, 6);
    EXPECT_EQ(bars[7].colour, 0x4321);
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(pixel(p.panel(), x, new_row), 0x4321u) << x;
    EXPECT_NE(pixel(p.panel(), 10, new_row), 0x4321u);
    EXPECT_EQ(bars[8].x, 190);
    for (int32_t x = 190; x < 200; ++x) EXPECT_EQ(pixel(p.panel(), x, 320), 0x5555u) << x;
    EXPECT_EQ(p.random.state, predicted.state);  // one draw, for the one restart
}

TEST(PanelFrame, LogoBobsAndItsPhaseRestartsAfter360) {
    Panel p;
    p.frames(1);
    EXPECT_TRUE(logo_at(p.panel(), 101));
    EXPECT_FALSE(logo_at(p.panel(), 100));
    EXPECT_FALSE(logo_at(p.panel(), 102));

    // The phase after 7199 frames, summed the way the frames sum it.
    Panel late;
    for (int i = 0; i < 7199; ++i) late.state->logo_phase += 0.05;
    ASSERT_LT(late.state->logo_phase, 360.0);
    late.frames(1);  // frame 7200: the phase passes 360
    EXPECT_TRUE(logo_at(late.panel(), 138));
    EXPECT_EQ(late.state->logo_phase, 0.0);
    late.frames(1);  // frame 7201
    EXPECT_TRUE(logo_at(late.panel(), 101));
}

// Each slot k rides the wave 0.1 further on than the one before it, sits at
// x = sub_step + 8k and takes ramp offset 15 (k + 1); full blocks show
// where every glyph landed to the pixel.
TEST(DrawScroller, SlotsRideTheWaveInTheirRampColours) {
    const auto state = make_state();
    Surface panel{};
    ASSERT_TRUE(surface_create(panel, nullptr, PANEL_WIDTH, PANEL_HEIGHT));
    const std::string blocks(24, '\xDB');
    SineScroller scroller{0, 3, 1.234, true};
    draw_scroller(CREDITS_ROW_BASE, blocks.c_str(), blocks.size() + 1, selected_font(*state),
                  PANEL_WIDTH, scroller, panel);

    double angle = 1.234;
    for (int32_t k = 0; k < 24; ++k) {
        const auto top = static_cast<int32_t>(std::sin(angle) * 40.0 + 100.0 + CREDITS_ROW_BASE);
        angle += 0.1;
        const int32_t left = 3 + 8 * k;
        const uint32_t colour = ramp_color(15 * (k + 1));
        for (int32_t y = top; y < top + 8; ++y) {
            for (int32_t x = left; x < left + 8; ++x) {
                ASSERT_EQ(pixel(panel, x, y), colour) << "slot " << k << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(pixel(panel, left, top - 1), 0u) << "slot " << k;
        EXPECT_EQ(pixel(panel, left, top + 8), 0u) << "slot " << k;
    }
    EXPECT_EQ(scroller.sub_step, 2);
    EXPECT_EQ(scroller.char_index, 0);  // position 24 is the terminator
    EXPECT_DOUBLE_EQ(scroller.phase, 1.334);
    EXPECT_EQ(state->palette[255], 0xFFFFFFu);
}

TEST(PanelFrame, TitleScrollerBeforeTheFirstCompositionDrawsNothing) {
    Panel p;
    p.park_particles();
    p.frames(20);
    const SineScroller& title = p.state->title_scroller;
    EXPECT_EQ(title.char_index, 0);
    EXPECT_EQ(title.sub_step, 4);  // 8 - 20 mod 8
    EXPECT_NEAR(title.phase, 2.0, 1e-9);
    EXPECT_FALSE(ink_in_rows(p.panel(), 400, 639));
    EXPECT_EQ(p.state->credits_scroller.char_index, 2);
}

TEST(PanelFrame, EmptyTitleStillScrollsAndRestartsAtItsEnd) {
    Panel p;
    p.park_particles();
    p.compose_title("");  // 69 characters
    const SineScroller& title = p.state->title_scroller;
    p.frames(8 * 10);  // "current song : " is on its way across
    EXPECT_TRUE(ink_in_rows(p.panel(), 460, 547));
    EXPECT_EQ(highest_index_before_restart(p, title, 2000), 69 - 24);
}

TEST(PanelFrame, TitleScrollerReadsTheTailOfALongerEarlierLine) {
    Panel p;
    p.park_particles();
    p.compose_title("twenty character nam");  // 89 characters
    SineScroller& title = p.state->title_scroller;
    while (title.char_index < 50) p.frames(1);
    // A shorter line is composed over the start of the buffer while the last
    // slot already reads past its terminator (50 + 24 > 69): the old line's
    // trailing spaces still stand there, so the scroller runs on to the old
    // terminator before it starts again.
    p.compose_title("");  // 69 characters
    EXPECT_EQ(highest_index_before_restart(p, title, 2000), 89 - 24);
}

TEST(PanelFrame, TitleWithoutTerminatorRestartsAtTheBufferEnd) {
    Panel p;
    p.park_particles();
    std::memset(p.state->title_line, 'x', sizeof p.state->title_line);
    p.state->title_scroller.char_index = 480;
    // The last slot never reads past the 512 bytes: position 512 counts as a zero.
    EXPECT_EQ(highest_index_before_restart(p, p.state->title_scroller, 200), 512 - 24);
}

TEST(PanelFrame, CreditsClimbTo557ThenStartAgain) {
    Panel p;
    p.park_particles();
    p.state->credits_scroller.char_index = 540;
    EXPECT_EQ(highest_index_before_restart(p, p.state->credits_scroller, 400), 557);
}

TEST(PanelFrame, ScrollersFollowTheFontSelectionFromTheNextFrame) {
    // Three panels on the same frame: Font437 toggled just before it,
    // FontLatin1 from the start, Font437 throughout. Each starts the last
    // frame from a clear panel so that only that frame's drawing counts.
    auto run = [](bool latin1_from_start, bool toggle_before_last) {
        auto p = std::make_unique<Panel>();
        p->park_particles();
        p->state->credits_scroller.char_index = 29;
        p->state->title_scroller.char_index = 27;
        p->compose_title("moth");
        if (latin1_from_start) toggle_font_selection(*p->state);
        p->frames(30);
        if (toggle_before_last) toggle_font_selection(*p->state);
        Surface& panel = p->state->panel_canvas;
        std::fill(panel.pixels, panel.pixels + panel.pixel_count, 0u);
        p->frames(1);
        return p;
    };
    const auto toggled = run(false, true);
    const auto latin1 = run(true, false);
    const auto cp437 = run(false, false);
    const Surface& a = toggled->panel();
    const Surface& b = latin1->panel();
    const Surface& c = cp437->panel();
    EXPECT_TRUE(std::equal(a.pixels, a.pixels + a.pixel_count, b.pixels));
    EXPECT_FALSE(std::equal(a.pixels, a.pixels + a.pixel_count, c.pixels));
    EXPECT_TRUE(ink_in_rows(a, 310, 397));
    EXPECT_TRUE(ink_in_rows(a, 460, 547));
    EXPECT_EQ(Font437.palette[255], 0xFFFFFFu);
    EXPECT_EQ(FontLatin1.palette[255], 0xFFFFFFu);
}

}  // namespace
}  // namespace tolka
