// mix_voices alone, per kernel: 1024 frames (128 for a ramp) of 1 to 64
// voices, reported in ns per voice-frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/rules/rule_sets.h"

namespace tolka {
namespace {

constexpr uint64_t ONE = uint64_t{1} << 32;
constexpr uint32_t WAVE_FRAMES = 4000;
constexpr uint32_t RAMP_FRAMES = 128;

enum class Case { steady, ramping, ping_pong, high_step, low_step };

// A 16-bit wave laid out as the loader lays samples out: the frames and
// three guard frames behind them.
struct BenchSample {
    std::vector<int16_t> frames;
    Sample sample{};

    explicit BenchSample(uint8_t loop_type) : frames(WAVE_FRAMES + 3) {
        for (uint32_t i = 0; i < frames.size(); ++i) {
            frames[i] = static_cast<int16_t>((static_cast<int>(i * 37) % 2000 - 1000) * 16);
        }
        sample.length = WAVE_FRAMES;
        sample.loop_start = 200;
        sample.loop_length = WAVE_FRAMES - 200;
        sample.loop_type = loop_type;
        sample.data = frames.data();
    }
};

uint64_t step_of(Case kind, int voice) {
    switch (kind) {
        case Case::high_step:
            return 7 * ONE + ONE / 3 + static_cast<uint64_t>(voice) * 1000;
        case Case::low_step:
            return ONE / 100 + static_cast<uint64_t>(voice) * 1000;
        default:
            return ONE / 2 + static_cast<uint64_t>(voice) * (ONE / 37);
    }
}

// Both gains set, at full steady gain unless the case ramps.
void start_voice(Voice& voice, const Sample& sample, Case kind, int index) {
    voice = Voice{};
    voice.sample = &sample;
    voice.position = 300 + index * 17;
    const uint64_t step = step_of(kind, index);
    voice.step_int = static_cast<uint32_t>(step >> 32);
    voice.step_frac = static_cast<uint32_t>(step);
    voice.target_left = 40 + index % 100;
    voice.target_right = 200 - index % 100;
    voice.current_left = 128 * voice.target_left;
    voice.current_right = 128 * voice.target_right;
}

void BM_MixVoices(benchmark::State& bench, MixKernel kernel, Case kind) {
    if (kernel == nullptr) {
        bench.SkipWithError("kernel not available on this machine");
        return;
    }
    const auto voice_count = static_cast<uint32_t>(bench.range(0));
    const BenchSample sample(kind == Case::ping_pong ? LOOP_PINGPONG : LOOP_FORWARD);
    // Two voices a channel; with an odd count the last one stays idle.
    const uint32_t channels = (voice_count + 1) / 2;
    std::vector<Voice> voices(2 * channels);
    for (uint32_t i = 0; i < voice_count; ++i) start_voice(voices[i], sample.sample, kind, i);
    auto state = make_player_state();
    choose_rule_set(*state, PlaybackProfile::classic);
    state->voices = voices.data();
    state->song.channel_count = channels;

    const bool ramping = kind == Case::ramping;
    const int32_t frames = ramping ? RAMP_FRAMES : BLOCK_FRAMES;
    for (auto _ : bench) {
        if (ramping) {
            // A fresh 128-frame ramp every time: each left target moves
            // between two values (both below 256).
            for (uint32_t i = 0; i < voice_count; ++i) voices[i].target_left ^= 0x80;
        }
        mix_voices_with(*state, 0, frames, kernel);
        benchmark::DoNotOptimize(state->mix_buffer[0]);
    }
    bench.counters["per_voice_frame"] = benchmark::Counter(
        static_cast<double>(voice_count) * frames,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void register_all() {
    const struct {
        const char* name;
        MixKernel kernel;
    } kernels[] = {
        {"scalar", mix_frames_scalar}, {"sse2", sse2_mix_kernel()}, {"avx2", avx2_mix_kernel()}};
    const struct {
        const char* name;
        Case kind;
    } cases[] = {{"steady", Case::steady},
                 {"ramping", Case::ramping},
                 {"ping_pong", Case::ping_pong},
                 {"high_step", Case::high_step},
                 {"low_step", Case::low_step}};
    for (const auto& c : cases) {
        for (const auto& k : kernels) {
            const std::string name = std::string("BM_MixVoices/") + c.name + "/" + k.name;
            benchmark::RegisterBenchmark(name.c_str(), BM_MixVoices, k.kernel, c.kind)
                ->Arg(1)
                ->Arg(8)
                ->Arg(32)
                ->Arg(64);
        }
    }
}

}  // namespace
}  // namespace tolka

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tolka::register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
