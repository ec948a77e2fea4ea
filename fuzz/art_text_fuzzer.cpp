// The art canvas layout and text renderer on arbitrary bytes, in both fonts,
// as the viewer uses them: a first text laid out and drawn, a second one laid
// out in its place (as paging to the next file does) and drawn in one font,
// then drawn again after the font is toggled (as F1 does).
//
// Input: one byte of choices, then the two texts split at a length taken
// from the end; each text ends at its first zero byte, as a file read into a
// zero-terminated buffer does.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/art_canvas.h"
#include "viewer/fonts.h"
#include "viewer/viewer_state.h"

namespace tolka {
namespace {

void redraw(ViewerState& state) {
    Surface& canvas = state.art_canvas;
    if (canvas.pixels == nullptr) return;
    std::fill_n(canvas.pixels, canvas.pixel_count, 0u);
    render_art_text(state);
}

}  // namespace
}  // namespace tolka

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka;
    FuzzedDataProvider input(data, size);
    const uint8_t choices = input.ConsumeIntegral<uint8_t>();
    const size_t first_length = input.ConsumeIntegralInRange<size_t>(0, input.remaining_bytes());
    const std::string first = input.ConsumeBytesAsString(first_length);
    const std::string second = input.ConsumeRemainingBytesAsString();

    ViewerState state{};
    if ((choices & 1) != 0) {
        select_font_latin1(state);
    } else {
        select_font437(state);
    }
    if (layout_art_canvas(state, nullptr, first.c_str())) redraw(state);
    if (layout_art_canvas(state, nullptr, second.c_str())) redraw(state);
    toggle_font_selection(state);
    redraw(state);
    // The palettes are process-wide: leave them as every draw must, white at 255.
    if (state.palette[255] != PALETTE_WHITE) __builtin_trap();
    select_font437(state);
    return 0;
}
