// The side panel: one frame every 10 ms into the 200 x 640 PanelCanvas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/random.h"
#include "platform/surface.h"
#include "viewer/fonts.h"
#include "viewer/viewer_state.h"

namespace tolka {

constexpr int32_t PANEL_WIDTH = 200;
constexpr int32_t PANEL_HEIGHT = 640;
constexpr int32_t TITLE_ROW_BASE = 400;
constexpr int32_t CREDITS_ROW_BASE = 250;

// Both scrollers at their start: char_index 0, sub_step 8, phase 0, colours on.
void init_scrollers(ViewerState& state);

// Fills the 50 particles, four draws each: colour, speed, x, y.
void init_particles(ParticleField& field, int32_t height, int32_t width,
                    RandomGenerator& random = process_random());

// One frame: ramp stripe, fade, particles, logo, title scroller (row base
// 400) and credits scroller (row base 250), in this order. Asks for no
// repaint.
void panel_frame(ViewerState& state, RandomGenerator& random = process_random());

void draw_ramp_stripe(Surface& panel);
void fade_panel(Surface& panel);
void step_particles(ParticleField& field, Surface& panel, RandomGenerator& random);
// Advances logo_phase and draws the logo at its row.
void draw_logo(ViewerState& state, Surface& panel);
// Draws the 24 letter slots of a scroller and advances it by one pixel.
// Bytes at positions at or past text_size read as 0.
void draw_scroller(int32_t row_base, const char* text, size_t text_size, const FontView& font,
                   int32_t panel_width, SineScroller& scroller, Surface& panel);

}  // namespace tolka
