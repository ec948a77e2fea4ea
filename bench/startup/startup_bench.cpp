// player_start of one song file: open, load, the sixteen prefill blocks and
// the start of the worker, as the viewer does it for every new song.
// Usage: startup_bench SONG.xm [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "player/player.h"

namespace tolka {
namespace {

std::string song_path;

void BM_PlayerStart(benchmark::State& bench) {
    for (auto _ : bench) {
        if (player_start(song_path.c_str(), 0, SOURCE_FILE) == 0) {
            bench.SkipWithError("the song was refused");
            break;
        }
        bench.PauseTiming();
        player_stop();
        bench.ResumeTiming();
    }
    bench.SetLabel(song_path);
}
BENCHMARK(BM_PlayerStart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolka

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_bench SONG.xm [benchmark options]\n");
        return 2;
    }
    tolka::song_path = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
