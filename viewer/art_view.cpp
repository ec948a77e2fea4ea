#include "viewer/art_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "art/decode.h"
#include "platform/window.h"
#include "resources/dialog_template.h"
#include "viewer/art_canvas.h"
#include "viewer/fonts.h"

namespace tolka {
namespace {

constexpr char SAUCE_MARGIN[] = "                           ";  // as the title line's
constexpr int64_t TEXT_SCROLL_FLOOR = 240;

bool any_cell_blinks(const art::ArtImage& image) {
    if (image.ice_colours) return false;
    return std::any_of(image.cells.begin(), image.cells.end(), [](const art::Cell& cell) {
        return (cell.attributes & art::CELL_BLINK) != 0;
    });
}

// "title by author / group", each part only when the record gives it.
std::string sauce_caption(const art::Sauce& sauce) {
    std::string caption = sauce.title.empty() ? "untitled" : sauce.title;
    if (!sauce.author.empty()) caption += " by " + sauce.author;
    if (!sauce.group.empty()) caption += " / " + sauce.group;
    return caption;
}

void compose_sauce_line(ViewerState& state) {
    char(&line)[TITLE_LINE_CHARS] = state.sauce_line;
    std::memset(line, 0, sizeof line);
    if (!state.art_image || !state.art_image->sauce) return;
    const std::string margin = SAUCE_MARGIN;
    const std::string text = margin + sauce_caption(*state.art_image->sauce) + margin;
    std::memcpy(line, text.data(), std::min(text.size(), sizeof line - 1));
}

// The band is as high as the window's client area.
constexpr int32_t BAND_HEIGHT = dialog_client_size(VIEWER_DIALOG).height;

}  // namespace

bool show_decoded_art(ViewerState& state, WindowHandle window, const char* file_name,
                      std::span<const uint8_t> bytes) {
    art::DecodeResult decoded = art::decode_art(file_name, bytes);
    if (!decoded.image) return false;
    if (!remake_canvas(state.art_canvas, window, ART_CANVAS_WIDTH, BAND_HEIGHT)) return false;
    state.art_canvas_blank = true;
    state.art_image = std::move(decoded.image);
    state.art_blinks = any_cell_blinks(*state.art_image);
    state.blink_ticks = 0;
    state.text = nullptr;
    state.line_count = state.art_image->height;
    const std::string previous_line = state.sauce_line;
    compose_sauce_line(state);
    // A new line starts from its beginning; the same line (or none) goes on.
    if (previous_line != state.sauce_line) state.credits_scroller.char_index = 0;
    return true;
}

void forget_decoded_art(ViewerState& state) {
    if (state.sauce_line[0] != '\0') state.credits_scroller.char_index = 0;
    state.art_image.reset();
    state.art_blinks = false;
    state.sauce_line[0] = '\0';
}

ShownArt shown_art(const ViewerState& state) {
    const art::ArtImage& image = *state.art_image;
    const ArtFont own = image_font(image);
    const ArtFont font = font437_selected(state) ? own : other_font(own);
    const bool nine_fits = int64_t{image.width} * 9 <= ART_CANVAS_WIDTH;
    const int32_t cell_width = image.spacing == art::LetterSpacing::nine && nine_fits ? 9 : 8;
    const ArtLayout layout = art_layout(image, font, cell_width, image.aspect == art::Aspect::vga);
    return {font, layout, shrunk_height(layout, ART_CANVAS_WIDTH)};
}

void draw_art_band(ViewerState& state) {
    Surface& canvas = state.art_canvas;
    if (!state.art_image || canvas.pixels == nullptr) return;
    if (!state.art_canvas_blank) std::fill_n(canvas.pixels, canvas.pixel_count, 0u);
    state.art_canvas_blank = false;
    const ShownArt shown = shown_art(state);
    const bool blink_lit = (state.blink_ticks / BLINK_HALF_PERIOD_TICKS) % 2 == 0;
    const int64_t first_row = -int64_t{ART_TEXT_TOP} - state.scroll_offset;
    render_art_rows(*state.art_image, shown.font, shown.layout, blink_lit, first_row, canvas.height,
                    {canvas.pixels, canvas.width, ART_CANVAS_WIDTH});
}

bool blink_tick(ViewerState& state) {
    if (!state.art_image || !state.art_blinks) return false;
    // Shrunk art keeps its blinking cells lit: each blink would draw the
    // whole shrunk picture again, and cells a few pixels wide only flicker.
    if (shown_art(state).layout.width() > ART_CANVAS_WIDTH) return false;
    state.blink_ticks = (state.blink_ticks + 1) % (2 * BLINK_HALF_PERIOD_TICKS);
    return state.blink_ticks % BLINK_HALF_PERIOD_TICKS == 0;
}

int64_t scroll_floor(const ViewerState& state) {
    if (!state.art_image) return TEXT_SCROLL_FLOOR - int64_t{8} * state.line_count;
    return TEXT_SCROLL_FLOOR - shown_art(state).height;
}

int32_t art_paint_offset(const ViewerState& state) {
    return state.art_image ? 0 : state.scroll_offset;
}

}  // namespace tolka
