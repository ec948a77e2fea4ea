// Decoding a large ANSI file: 1 MiB of coloured lines with cursor moves, as
// a long scroller of ANSI art holds, and the same bytes as plain text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/decode.h"

namespace tolka::art {
namespace {

std::vector<uint8_t> large_ansi(size_t bytes) {
    std::string text;
    int line = 0;
    while (text.size() < bytes) {
        for (int column = 0; column < 80; column += 4) {
            text += "\x1b[" + std::to_string(30 + (line + column) % 8) + ";" +
                    std::to_string(40 + column % 8) + (column % 3 == 0 ? ";1m" : "m") +
                    "\xDB\xB2\xB1\xB0";
        }
        text += (line % 5 == 0) ? "\x1b[A\x1b[10C\x1b[0m*\r\n\r\n" : "\x1b[0m\r\n";
        ++line;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

void BM_DecodeAnsi(benchmark::State& run) {
    const std::vector<uint8_t> file = large_ansi(size_t(1) << 20);
    int32_t rows = 0;
    for (auto _ : run) {
        const DecodeResult result = decode_art("big.ans", file);
        rows = result.image->height;
        benchmark::DoNotOptimize(result.image->cells.data());
    }
    run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(file.size()));
    run.counters["rows"] = rows;
}
BENCHMARK(BM_DecodeAnsi)->Unit(benchmark::kMillisecond);

void BM_DecodePlainText(benchmark::State& run) {
    std::vector<uint8_t> file;
    while (file.size() < (size_t(1) << 20)) {
        const std::string line =
            "  plain text of a long info file, with a\ttab and \xB0\xB1\xB2 blocks\r\n";
        file.insert(file.end(), line.begin(), line.end());
    }
    for (auto _ : run) {
        const DecodeResult result = decode_art("big.nfo", file);
        benchmark::DoNotOptimize(result.image->cells.data());
    }
    run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_DecodePlainText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolka::art

BENCHMARK_MAIN();
