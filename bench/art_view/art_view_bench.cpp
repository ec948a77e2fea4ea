// Art in its own colours: opening a 1 MiB file (decoding it and drawing the
// first band) and one scroll step (one band drawn again), for art 80
// columns wide and for art 160 columns wide, which is shrunk.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "viewer/art_view.h"
#include "viewer/fonts.h"

namespace tolka {
namespace {

constexpr size_t FILE_BYTES = size_t{1} << 20;

// Lines of `columns` characters of colour escapes and blocks, to 1 MiB.
std::string large_ansi(int columns) {
    std::string text;
    for (int line = 0; text.size() < FILE_BYTES; ++line) {
        for (int x = 0; x < columns; x += 8) {
            text += "\x1b[" + std::to_string(30 + (x / 8 + line) % 8) + ";" +
                    std::to_string(40 + line % 8) + "m\xdb\xb2\xb1\xb0 ab ";
        }
        text += "\r\n";
    }
    return text;
}

std::span<const uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::unique_ptr<ViewerState> new_state() {
    auto state = std::make_unique<ViewerState>();
    select_font437(*state);
    return state;
}

void BM_OpenLargeAnsi(benchmark::State& run) {
    const std::string text = large_ansi(static_cast<int>(run.range(0)));
    auto state = new_state();
    for (auto _ : run) {
        show_decoded_art(*state, nullptr, "large.ans", bytes_of(text));
        draw_art_band(*state);
        benchmark::DoNotOptimize(state->art_canvas.pixels[0]);
    }
    run.counters["rows"] = state->art_image ? state->art_image->height : 0;
}
BENCHMARK(BM_OpenLargeAnsi)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& run) {
    const std::string text = large_ansi(static_cast<int>(run.range(0)));
    auto state = new_state();
    show_decoded_art(*state, nullptr, "large.ans", bytes_of(text));
    for (auto _ : run) {
        state->scroll_offset = state->scroll_offset > -40000 ? state->scroll_offset - 4 : 0;
        draw_art_band(*state);
        benchmark::DoNotOptimize(state->art_canvas.pixels[0]);
    }
}
BENCHMARK(BM_ScrollStep)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolka

BENCHMARK_MAIN();
