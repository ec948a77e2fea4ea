// One side-panel frame: the full fade of the 200 x 640 panel, the stripe,
// 50 bars, the logo and two scrollers with 24 glyphs each.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "platform/window.h"
#include "viewer/fonts.h"
#include "viewer/panel.h"

namespace tolka {
namespace {

void BM_PanelFrame(benchmark::State& run) {
    auto state = std::make_unique<ViewerState>();
    select_font437(*state);
    init_scrollers(*state);
    surface_create(state->panel_canvas, nullptr, PANEL_WIDTH, PANEL_HEIGHT);
    RandomGenerator random;
    init_particles(state->particles, PANEL_HEIGHT, PANEL_WIDTH, random);
    const char line[] =
        "                           current song : copperleaf                           ";
    std::memcpy(state->title_line, line, sizeof line);
    // Start where both scrollers show letters in every slot.
    state->title_scroller.char_index = 27;
    state->credits_scroller.char_index = 40;
    for (auto _ : run) {
        panel_frame(*state, random);
        benchmark::DoNotOptimize(state->panel_canvas.pixels[0]);
    }
}
BENCHMARK(BM_PanelFrame);

}  // namespace
}  // namespace tolka

BENCHMARK_MAIN();
