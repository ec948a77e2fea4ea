#include "viewer/panel.h"

#include <cmath>

#include "viewer/art_canvas.h"
#include "viewer/assets/credits.h"
#include "viewer/assets/logo.h"

namespace tolka {
namespace {

constexpr int32_t STRIPE_STEP = 3;
constexpr int32_t STRIPE_WRAP = 525;  // the stripe skips black after the first row
constexpr uint8_t FADE_STEP = 50;
constexpr int32_t BAR_LENGTH = 10;
constexpr int32_t LOGO_LEFT = 20;
constexpr double LOGO_PHASE_STEP = 0.05;
constexpr double LOGO_PHASE_LIMIT = 360.0;
constexpr double WAVE_AMPLITUDE = 40.0;
constexpr double WAVE_CENTRE = 100.0;
constexpr double WAVE_STEP = 0.1;
constexpr int32_t SCROLLER_SLOTS = 24;
constexpr int32_t SLOT_COLOUR_STEP = 15;

void set_pixel(Surface& panel, int32_t x, int32_t y, uint32_t value) {
    const int64_t index = int64_t{y} * panel.width + x;
    if (x >= 0 && x < panel.width && index >= 0 && index < panel.pixel_count) {
        panel.pixels[index] = value;
    }
}

uint8_t text_byte(const char* text, size_t text_size, int64_t position) {
    if (position < 0 || static_cast<uint64_t>(position) >= text_size) return 0;
    return static_cast<uint8_t>(text[position]);
}

int32_t wave_row(double angle) {
    return static_cast<int32_t>(std::sin(angle) * WAVE_AMPLITUDE + WAVE_CENTRE);
}

}  // namespace

void init_scrollers(ViewerState& state) {
    for (SineScroller* scroller : {&state.title_scroller, &state.credits_scroller}) {
        *scroller = SineScroller{0, 8, 0.0, true};
    }
}

void init_particles(ParticleField& field, int32_t height, int32_t width, RandomGenerator& random) {
    for (Particle& particle : field.particles) {
        particle.colour = random_next(random) % 16777215 + 1;
        particle.speed = random_next(random) % 10 + 1;
        particle.x = random_next(random) % (width - BAR_LENGTH) + 1;
        particle.y = random_next(random) % (height - 1) + 1;
    }
}

void draw_ramp_stripe(Surface& panel) {
    int32_t offset = 0;
    for (int32_t y = 0; y < panel.height; ++y) {
        set_pixel(panel, 0, y, ramp_color(offset));
        offset += STRIPE_STEP;
        if (offset >= STRIPE_WRAP) offset = STRIPE_STEP;
    }
}

void fade_panel(Surface& panel) {
    // Byte by byte, the unused top byte of each pixel included.
    auto* bytes = reinterpret_cast<uint8_t*>(panel.pixels);
    const int64_t count = int64_t{panel.pixel_count} * 4;
    for (int64_t i = 0; i < count; ++i) {
        bytes[i] = bytes[i] > FADE_STEP ? static_cast<uint8_t>(bytes[i] - FADE_STEP) : 0;
    }
}

void step_particles(ParticleField& field, Surface& panel, RandomGenerator& random) {
    const int32_t right_limit = panel.width - BAR_LENGTH;
    for (Particle& particle : field.particles) {
        particle.x += particle.speed;
        if (particle.x > right_limit) {
            particle.x = 0;
            particle.y = random_next(random) % (panel.height - 1) + 1;
        }
    }
    for (const Particle& particle : field.particles) {
        for (int32_t i = 0; i < BAR_LENGTH; ++i) {
            set_pixel(panel, particle.x + i, particle.y, static_cast<uint32_t>(particle.colour));
        }
    }
}

void draw_logo(ViewerState& state, Surface& panel) {
    state.logo_phase += LOGO_PHASE_STEP;
    const int32_t top = wave_row(state.logo_phase);
    for (int32_t j = 0; j < LOGO_HEIGHT; ++j) {
        for (int32_t i = 0; i < LOGO_WIDTH; ++i) {
            const uint8_t index = LogoPicture[j * LOGO_WIDTH + i];
            if (index != 0) set_pixel(panel, LOGO_LEFT + i, top + j, LogoPalette[index]);
        }
    }
    if (state.logo_phase > LOGO_PHASE_LIMIT) state.logo_phase = 0.0;
}

void draw_scroller(int32_t row_base, const char* text, size_t text_size, const FontView& font,
                   int32_t panel_width, SineScroller& scroller, Surface& panel) {
    double angle = scroller.phase;
    int32_t slot_x = scroller.sub_step;
    for (int32_t k = 0; k < SCROLLER_SLOTS; ++k) {
        if (scroller.cycle_colours) font.palette[255] = ramp_color(SLOT_COLOUR_STEP * (k + 1));
        const double y = std::sin(angle) * WAVE_AMPLITUDE + WAVE_CENTRE;
        angle += WAVE_STEP;
        const uint8_t byte = text_byte(text, text_size, int64_t{scroller.char_index} + k);
        if (byte != 0) {
            const auto row = static_cast<int64_t>(y + row_base);
            draw_glyph(panel.pixels, panel.pixel_count, panel_width, row * panel_width + slot_x,
                       font.sheet, font.sheet_stride, static_cast<uint8_t>(byte - 32),
                       font.glyph_width, font.glyph_height, font.palette);
        }
        slot_x += font.glyph_width;
    }
    const int32_t first = scroller.char_index;
    if (--scroller.sub_step == 0) {
        ++scroller.char_index;
        scroller.sub_step = 8;
    }
    // Start again when the character after the last slot is the terminator.
    if (text_byte(text, text_size, int64_t{first} + SCROLLER_SLOTS) == 0) scroller.char_index = 0;
    scroller.phase += WAVE_STEP;
    if (scroller.cycle_colours) font.palette[255] = PALETTE_WHITE;
}

void panel_frame(ViewerState& state, RandomGenerator& random) {
    Surface& panel = state.panel_canvas;
    if (panel.pixels == nullptr) return;
    draw_ramp_stripe(panel);
    fade_panel(panel);
    step_particles(state.particles, panel, random);
    draw_logo(state, panel);
    const FontView font = selected_font(state);
    draw_scroller(TITLE_ROW_BASE, state.title_line, sizeof state.title_line, font, panel.width,
                  state.title_scroller, panel);
    // While a file with a SAUCE record is shown, the upper scroller names it;
    // else a pack other than quarrelwood's shows its own credits.
    const bool sauce = state.sauce_line[0] != '\0';
    const bool own_credits = state.credits_text != nullptr;
    const char* credits = sauce ? state.sauce_line : own_credits ? state.credits_text : CreditsText;
    const size_t credits_size = sauce         ? sizeof state.sauce_line
                                : own_credits ? state.credits_size
                                              : CREDITS_FIELD_BYTES;
    draw_scroller(CREDITS_ROW_BASE, credits, credits_size, font, panel.width,
                  state.credits_scroller, panel);
}

}  // namespace tolka
