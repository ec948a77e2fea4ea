// render_block for songs whose every channel sounds all the time: looped
// 16-bit samples at spread pitches, with vibrato and a new note every 16 rows
// (so that both voices of a pair play while one fades out).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

XmSong sounding_song(uint16_t channels) {
    std::vector<int16_t> wave(1000);
    for (size_t i = 0; i < wave.size(); ++i) {
        wave[i] = static_cast<int16_t>((static_cast<int>(i * 37) % 2000 - 1000) * 8);
    }
    XmInstrument instrument;
    instrument.samples.push_back(XmSample::looped(XmSample::pcm16(wave), LOOP_FORWARD, 200, 800));
    XmSong song;
    song.channels = channels;
    song.instruments = {instrument};
    XmPattern& pattern = song.patterns[0];
    for (uint16_t channel = 0; channel < channels; ++channel) {
        for (uint16_t row = 0; row < 64; row += 16) {
            const uint8_t note = static_cast<uint8_t>(25 + (channel * 7 + row) % 60);
            pattern.set(row, channel, {note, 1, 0x30, 0x4, 0x24});
        }
        pattern.set(8, channel, {0, 0, 0, 0x4, 0x00});
    }
    return song;
}

void BM_RenderBlock(benchmark::State& bench) {
    const auto channels = static_cast<uint16_t>(bench.range(0));
    auto state = load_xm(write_xm(sounding_song(channels)));
    state->master_volume = MASTER_VOLUME_UNITY;
    for (auto _ : bench) {
        render_block(*state);
        benchmark::DoNotOptimize(state->output_ring[0][0]);
    }
    // Frames per second of CPU time (rate counters divide by CPU time).
    bench.counters["frames"] = benchmark::Counter(
        static_cast<double>(bench.iterations()) * BLOCK_FRAMES, benchmark::Counter::kIsRate);
    bench.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(bench.iterations()) * BLOCK_FRAMES / 48000.0,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBlock)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
}  // namespace tolka

BENCHMARK_MAIN();
