// The vibrato and tremolo waveforms, the shared slide steps and the
// saturation of values that effects let run without bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "tests/effects/effect_rig.h"

namespace tolka {
namespace {

constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();
constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();

// With depth 32 the scaling (v * depth) >> 5 gives the wave value itself.
int32_t shape(uint8_t waveform, uint8_t position) {
    return waveform_value(position, 0, 32, waveform);
}

TEST(Waveform, ValuesAtPositions) {
    struct Case {
        uint8_t waveform;
        uint8_t position;
        int32_t value;
    };
    // Waveform 5 shows that only bits 0-1 choose the waveform.
    const Case cases[] = {
        {0, 0, 0},   {0, 16, 127}, {0, 31, 12},   {0, 33, -12},  {0, 48, -127},
        {1, 0, 127}, {1, 31, 3},   {1, 32, -2},   {1, 63, -127},  // ramp: ends and middle
        {2, 0, 127}, {2, 31, 127}, {2, 32, -127}, {3, 63, -127}, {5, 63, -127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "waveform " << int{c.waveform} << " position " << int{c.position});
        EXPECT_EQ(shape(c.waveform, c.position), c.value);
    }
}

TEST(Waveform, RampFallsInSteps) {
    for (uint8_t p = 0; p < 63; ++p) {
        const int32_t step = shape(1, p) - shape(1, static_cast<uint8_t>(p + 1));
        EXPECT_TRUE(step == 4 || step == 5) << "position " << int{p};
    }
}

TEST(Waveform, ScalesTowardMinusInfinityAndWrapsPosition) {
    uint8_t position = 33;  // sine -12
    EXPECT_EQ(waveform_value(position, 40, 1, 0), -1);
    EXPECT_EQ(position, 9);  // (33 + 40) mod 64
    position = 1;            // sine 12
    EXPECT_EQ(waveform_value(position, 0, 1, 0), 0);
}

// Effects that let volume, global volume, panning or period grow without
// bounds saturate at the 32-bit limits instead of overflowing.
TEST(UnboundedArithmetic, SaturatesAtTheLimits) {
    struct Case {
        std::string name;
        std::function<void(EffectRig&)> run;
        std::function<int32_t(const EffectRig&)> field;
        int32_t expected;
    };
    const Case cases[] = {
        {"volume slide up",
         [](EffectRig& r) {
             r.channel.volume.value = INT_MAX32 - 3;
             r.row(0xA, 0xF0);
             r.tick(1, 0xA, 0xF0);
         },
         [](const EffectRig& r) { return r.channel.volume.value; }, INT_MAX32},
        {"volume column slide down",
         [](EffectRig& r) {
             r.channel.volume.value = INT_MIN32 + 3;
             r.tick(1, 0, 0, 0x6F);
         },
         [](const EffectRig& r) { return r.channel.volume.value; }, INT_MIN32},
        {"fine volume slide down",
         [](EffectRig& r) {
             r.channel.volume.value = INT_MIN32 + 3;
             r.row(0xE, 0xBF);
         },
         [](const EffectRig& r) { return r.channel.volume.value; }, INT_MIN32},
        {"multi retrig doubling",
         [](EffectRig& r) {
             r.channel.volume.value = INT_MAX32 / 2 + 5;
             r.row(0x1B, 0xF1);
             r.tick(1, 0x1B, 0xF1);
         },
         [](const EffectRig& r) { return r.channel.volume.value; }, INT_MAX32},
        {"tremor silencing the lowest volume",
         [](EffectRig& r) {
             r.channel.volume.value = INT_MIN32;
             r.channel.waves.tremor_count = 1;
             r.row(0x1D, 0x00);
         },
         [](const EffectRig& r) { return r.channel.volume.offset; }, INT_MAX32},
        {"global volume slide up",
         [](EffectRig& r) {
             r.state->global_volume = INT_MAX32 - 1;
             r.row(0x11, 0xF0);
             r.tick(1, 0x11, 0xF0);
         },
         [](const EffectRig& r) { return r.state->global_volume; }, INT_MAX32},
        {"volume column panning slide right",
         [](EffectRig& r) {
             r.channel.panning.value = INT_MAX32 - 1;
             r.row(0, 0, 0xEF);
         },
         [](const EffectRig& r) { return r.channel.panning.value; }, INT_MAX32},
        {"fine portamento up",
         [](EffectRig& r) {
             r.channel.pitch.period = INT_MIN32 + 1;
             r.row(0xE, 0x1F);
         },
         [](const EffectRig& r) { return r.channel.pitch.period; }, INT_MIN32},
        {"portamento down",
         [](EffectRig& r) {
             r.channel.pitch.period = INT_MAX32 - 1;
             r.row(2, 0xFF);
             r.tick(1, 2, 0xFF);
         },
         [](const EffectRig& r) { return r.channel.pitch.period; }, INT_MAX32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRig rig;
        c.run(rig);
        EXPECT_EQ(c.field(rig), c.expected);
    }
}

}  // namespace
}  // namespace tolka
