// The vector forms of the mixer and of the conversion against the scalar
// reference, on random voices and sums: every sum and every voice field must
// come out identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/mixing/sample_conversion.h"
#include "player/output/master_volume.h"
#include "tests/mixer/voice_rig.h"

namespace tolka {
namespace {

struct NamedKernel {
    const char* name;
    MixKernel kernel;
};

std::vector<NamedKernel> vector_kernels() {
    std::vector<NamedKernel> kernels;
    if (MixKernel sse2 = sse2_mix_kernel()) kernels.push_back({"sse2", sse2});
    if (MixKernel avx2 = avx2_mix_kernel()) kernels.push_back({"avx2", avx2});
    return kernels;
}

// Samples of every loop kind, with data from silence to full scale.
struct SampleSet {
    std::vector<std::unique_ptr<TestSample>> samples;

    explicit SampleSet(std::mt19937& random) {
        const uint8_t loop_types[] = {LOOP_NONE, LOOP_FORWARD, LOOP_PINGPONG};
        for (int i = 0; i < 12; ++i) {
            const uint32_t length = 1 + random() % (i < 4 ? 16 : 3000);
            std::vector<int16_t> data(length);
            const bool full_scale = i % 2 == 0;
            for (int16_t& frame : data) {
                frame = full_scale ? static_cast<int16_t>(random() % 2 ? INT16_MIN : INT16_MAX)
                                   : static_cast<int16_t>(random());
                if (!full_scale && random() % 4 == 0)
                    frame = static_cast<int16_t>(random() % 7 - 3);
            }
            const uint32_t loop_start = random() % length;
            const uint32_t loop_length = 1 + random() % (length - loop_start);
            samples.push_back(std::make_unique<TestSample>(std::move(data), loop_types[i % 3],
                                                           loop_start, loop_length));
        }
    }
};

// A random voice: any position in or beyond its sample, steps from zero to
// hundreds of frames per output frame, gains steady, ramping, negative or
// beyond 16 bits.
Voice random_voice(std::mt19937& random, const SampleSet& set) {
    Voice voice{};
    const Sample& sample = set.samples[random() % set.samples.size()]->sample;
    voice.sample = &sample;
    voice.position = static_cast<int32_t>(random() % (sample.length + 2));
    voice.position_frac = static_cast<uint32_t>(random());
    const uint32_t step_kinds[] = {0, 1, 2, 8, 300};
    voice.step_int = random() % (step_kinds[random() % 5] + 1);
    voice.step_frac = random() % 8 == 0 ? 0 : static_cast<uint32_t>(random());
    voice.direction = sample.loop_type == LOOP_PINGPONG ? random() % 2 : 0;
    voice.target_left = static_cast<int32_t>(random() % 256);
    voice.target_right = static_cast<int32_t>(random() % 256);
    switch (random() % 4) {
        case 0:  // steady at full gain
            voice.current_left = 128 * voice.target_left;
            voice.current_right = 128 * voice.target_right;
            break;
        case 1:  // ramping from anywhere in range
            voice.current_left = static_cast<int32_t>(random() % 32641);
            voice.current_right = static_cast<int32_t>(random() % 32641);
            break;
        case 2:  // small negative gains, as a ramp down to 0 leaves them
            voice.current_left = -static_cast<int32_t>(random() % 128);
            voice.current_right = static_cast<int32_t>(random() % 128);
            break;
        default:  // beyond 16 bits: the vector forms hand these to the scalar form
            voice.current_left = static_cast<int32_t>(random() % 200000) - 100000;
            voice.current_right = static_cast<int32_t>(random() % 200000) - 100000;
            voice.target_left = voice.current_left / 128;
            voice.target_right = voice.current_right / 128;
            break;
    }
    // A ramp in progress, a silent voice, a target change mid-ramp.
    if (random() % 3 == 0) {
        voice.ramp_frames = static_cast<uint16_t>(1 + random() % 128);
        voice.ramp_key = (static_cast<uint32_t>(voice.target_left) << 16) |
                         static_cast<uint32_t>(voice.target_right);
        voice.ramp_inc_left = static_cast<int32_t>(random() % 64) - 32;
        voice.ramp_inc_right = static_cast<int32_t>(random() % 64) - 32;
    }
    if (random() % 8 == 0)
        voice.current_left = voice.current_right = voice.target_left = voice.target_right = 0;
    return voice;
}

void expect_same_voice(const Voice& a, const Voice& b, const std::string& where) {
    EXPECT_EQ(a.sample, b.sample) << where;
    EXPECT_EQ(a.position, b.position) << where;
    EXPECT_EQ(a.position_frac, b.position_frac) << where;
    EXPECT_EQ(a.step_frac, b.step_frac) << where;
    EXPECT_EQ(a.direction, b.direction) << where;
    EXPECT_EQ(a.current_left, b.current_left) << where;
    EXPECT_EQ(a.current_right, b.current_right) << where;
    EXPECT_EQ(a.ramp_frames, b.ramp_frames) << where;
    EXPECT_EQ(a.ramp_inc_left, b.ramp_inc_left) << where;
    EXPECT_EQ(a.ramp_inc_right, b.ramp_inc_right) << where;
}

TEST(MixKernels, VectorFormsMatchTheScalarReferenceOnRandomVoices) {
    const auto kernels = vector_kernels();
    if (kernels.empty()) GTEST_SKIP() << "no vector form on this machine";
    std::mt19937 random(15);
    const SampleSet set(random);
    constexpr uint32_t CHANNELS = 4;
    for (int trial = 0; trial < 400; ++trial) {
        VoiceRig reference(CHANNELS);
        for (Voice& voice : reference.voices) voice = random_voice(random, set);
        const auto start = reference.voices;
        // A few calls of random lengths, as ticks cut a block.
        std::vector<std::pair<int32_t, int32_t>> calls;
        for (int32_t frame = 0; frame < BLOCK_FRAMES;) {
            const int32_t count = std::min<int32_t>(1 + random() % 700, BLOCK_FRAMES - frame);
            calls.emplace_back(frame, count);
            frame += count;
        }
        for (const auto& [first, count] : calls) {
            mix_voices_with(*reference.state, first, count, mix_frames_scalar);
        }
        for (const NamedKernel& named : kernels) {
            VoiceRig rig(CHANNELS);
            // Copied into the rig's own voices (same count): the vector's
            // assignment draws a false -Warray-bounds from MinGW's GCC 12.
            std::copy(start.begin(), start.end(), rig.voices.begin());
            for (const auto& [first, count] : calls) {
                mix_voices_with(*rig.state, first, count, named.kernel);
            }
            const std::string where = std::string(named.name) + " trial " + std::to_string(trial);
            for (int i = 0; i < 2 * BLOCK_FRAMES; ++i) {
                ASSERT_EQ(rig.state->mix_buffer[i], reference.state->mix_buffer[i])
                    << where << " sum " << i;
            }
            for (size_t v = 0; v < rig.voices.size(); ++v) {
                expect_same_voice(rig.voices[v], reference.voices[v],
                                  where + " voice " + std::to_string(v));
            }
        }
    }
}

// The block conversion against convert_sum, at every rounding boundary of
// the division (where a multiply-for-divide would slip), on random and
// extreme sums, for every master volume level and for gains above unity.
TEST(ConvertFrames, MatchesTheReferenceForEverySumKind) {
    std::vector<int32_t> sums;
    for (int64_t q = 0; q <= 32800; ++q) {
        for (int64_t offset : {8159, 8160}) {
            const int64_t sum = q * 16320 + offset;
            sums.push_back(static_cast<int32_t>(sum));
            sums.push_back(static_cast<int32_t>(-sum));
        }
    }
    std::mt19937 random(15);
    for (int i = 0; i < 20000; ++i) sums.push_back(static_cast<int32_t>(random()));
    for (int32_t extreme : {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1}) sums.push_back(extreme);
    sums.push_back(0);  // an odd count of sums would split a frame
    std::vector<uint32_t> volumes(MASTER_VOLUME_GAINS.begin(), MASTER_VOLUME_GAINS.end());
    volumes.insert(volumes.end(), {0, 0x8001, 0x10000, 0xFFFFFFFF});

    const uint32_t frames = static_cast<uint32_t>(sums.size() / 2);
    std::vector<int16_t> out(sums.size());
    for (uint32_t volume : volumes) {
        const std::atomic<uint32_t> master_volume{volume};
        // An odd frame count leaves a tail for the scalar form.
        for (uint32_t count : {frames, frames - 3}) {
            const MagnitudeSums got = convert_frames(sums.data(), out.data(), count, master_volume);
            MagnitudeSums want;
            for (uint32_t i = 0; i < 2 * count; ++i) {
                ASSERT_EQ(out[i], convert_sum(sums[i], volume))
                    << "sum " << sums[i] << " volume " << volume;
                (i % 2 == 0 ? want.left : want.right) += convert_magnitude(sums[i], volume);
            }
            EXPECT_EQ(got.left, want.left) << "volume " << volume;
            EXPECT_EQ(got.right, want.right) << "volume " << volume;
        }
    }
}

}  // namespace
}  // namespace tolka
