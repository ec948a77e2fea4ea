// mix_voices on hand-built voices: interpolation, gains, ramps, boundaries
// and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "player/mixing/renderer.h"
#include "player/rules/rule_sets.h"
#include "tests/mixer/voice_rig.h"

namespace tolka {
namespace {

constexpr uint64_t ONE = uint64_t{1} << 32;

TEST(MixVoices, InterpolatesHalfwayAndConvertsBack) {
    VoiceRig rig;
    TestSample sample({1000, 2000, 2000, 2000});
    Voice& voice = rig.steady(0, sample, 255, 0);
    voice.position_frac = 0x80000000u;
    mix_voices(*rig.state, 0, 1);
    EXPECT_EQ(rig.left(0), 24480000);
    EXPECT_EQ(rig.right(0), 0);
    EXPECT_EQ(convert_sum(rig.left(0), 0x8000), 1500);
}

// With an interpolated value of 1 (in units of 1/64) the frame's sum is the
// rounded gain product of t = gain.
TEST(MixVoices, RoundsTheGainProductTowardsZeroForNegatives) {
    struct Case {
        int32_t gain;
        int32_t target;  // chosen so that no ramp starts
        int32_t added;
    };
    const Case cases[] = {{-1, 0, 0}, {-64, 0, 0}, {-65, 0, -1}, {127, 1, 0}, {128, 1, 1}};
    TestSample sample({0, 1, 1, 1});
    for (const Case& c : cases) {
        VoiceRig rig;
        Voice& voice = rig.steady(0, sample, c.target, 0);
        voice.current_left = c.gain;
        voice.position_frac = 1u << 26;  // value 1/64 of the way: v = 1
        mix_voices(*rig.state, 0, 1);
        EXPECT_EQ(rig.left(0), c.added) << "gain " << c.gain;
        EXPECT_EQ(voice.ramp_frames, 0) << "gain " << c.gain;
    }
}

TEST(MixVoices, SumsWrapAroundThe32BitRange) {
    VoiceRig rig;
    auto sample = constant_sample(16, 1000);
    rig.steady(0, sample, 255, 255);
    rig.state->mix_buffer[0] = INT32_MAX;
    mix_voices(*rig.state, 0, 1);
    EXPECT_EQ(rig.left(0), static_cast<int32_t>(uint32_t{INT32_MAX} + 16320000u));
}

// Position 10.5, a boundary at 20 and a step of 1.0: the boundary comes
// after 10 frames, exactly.
TEST(MixVoices, ReachesTheBoundaryAfterTheComputedFrames) {
    auto sample = constant_sample(20, 1000);
    for (int32_t frames : {9, 10, 11, 40}) {
        VoiceRig rig;
        Voice& voice = rig.steady(0, sample, 255, 255);
        voice.position = 10;
        voice.position_frac = 0x80000000u;
        mix_voices(*rig.state, 0, frames);
        const bool ended = frames >= 10;
        EXPECT_EQ(voice.sample == nullptr, ended) << frames << " frames";
        for (int f = 0; f < frames; ++f) {
            EXPECT_EQ(rig.left(f) != 0, f < 10) << "frame " << f << " of " << frames;
        }
        if (!ended) {
            EXPECT_EQ(voice.position, 10 + frames);
        }
    }
}

TEST(MixVoices, ForwardLoopWrapsOvershootModuloItsLength) {
    struct Case {
        uint32_t step_frames;
        int32_t wrapped;
    };
    // From frame 199 a step lands on 200, 205 or 450; the loop is 100..200.
    const Case cases[] = {{1, 100}, {6, 105}, {251, 150}};
    auto sample = constant_sample(200, 500, LOOP_FORWARD, 100, 100);
    for (const Case& c : cases) {
        VoiceRig rig;
        Voice& voice = rig.steady(0, sample, 64, 64, uint64_t{c.step_frames} << 32);
        voice.position = 199;
        voice.position_frac = 0x1234;
        mix_voices(*rig.state, 0, 1);
        EXPECT_EQ(voice.position, c.wrapped) << "step " << c.step_frames;
        EXPECT_EQ(voice.position_frac, 0x1234u);
        EXPECT_EQ(voice.sample, &sample.sample);
    }
}

TEST(MixVoices, ForwardLoopKeepsPlayingAcrossManyCalls) {
    std::vector<int16_t> values(64);
    for (int i = 0; i < 64; ++i) values[i] = static_cast<int16_t>(i * 100);
    TestSample sample(values, LOOP_FORWARD, 16, 48);
    VoiceRig rig;
    Voice& voice = rig.steady(0, sample, 1, 0, frames_fixed(0.75));
    mix_voices(*rig.state, 0, 1024);
    EXPECT_EQ(voice.sample, &sample.sample);
    // 1024 frames x 0.75 = 768 sample frames from 0: 768 - 16 = 752 into the
    // loop, 752 mod 48 = 32, so the voice stands at frame 48.
    EXPECT_EQ(voice.position, 48);
    EXPECT_EQ(voice.position_frac, 0u);
}

TEST(MixVoices, PingPongFromFrameZeroBouncesAndPlaysTheMirroredFrames) {
    std::vector<int16_t> values(8);
    for (int i = 0; i < 8; ++i) values[i] = static_cast<int16_t>(i * 100);
    TestSample sample(values, LOOP_PINGPONG, 0, 8);
    VoiceRig rig;
    Voice& voice = rig.steady(0, sample, 1, 0);  // sum = 64 x sample value
    voice.position = 2;
    voice.direction = 1;
    mix_voices(*rig.state, 0, 6);
    const int32_t expected[] = {200, 100, 0, 100, 200, 300};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(rig.left(f), 64 * expected[f]) << "frame " << f;
    EXPECT_EQ(voice.direction, 0);
}

// For steps small and large, fractional or whole, the position stays inside
// a ping-pong loop, including one that starts at frame 0.
TEST(MixVoices, PingPongPositionStaysInsideTheLoopForAnyStep) {
    struct Loop {
        uint32_t start, length;
    };
    const Loop loops[] = {{0, 8}, {0, 1}, {5, 3}, {100, 37}};
    const double steps[] = {0.3, 1.0, 1.7, 3.0, 7.99, 8.0, 21.3, 1000.25};
    for (const Loop& loop : loops) {
        auto sample = constant_sample(loop.start + loop.length + 4, 300, LOOP_PINGPONG, loop.start,
                                      loop.length);
        for (double step : steps) {
            VoiceRig rig;
            Voice& voice = rig.steady(0, sample, 64, 64, frames_fixed(step));
            voice.position = static_cast<int32_t>(loop.start);
            for (int call = 0; call < 300; ++call) {
                mix_voices(*rig.state, 0, 1 + call % 5);
                ASSERT_EQ(voice.sample, &sample.sample);
                ASSERT_GE(voice.position, static_cast<int32_t>(loop.start))
                    << "loop " << loop.start << "+" << loop.length << " step " << step;
                ASSERT_LT(voice.position, static_cast<int32_t>(loop.start + loop.length))
                    << "loop " << loop.start << "+" << loop.length << " step " << step;
            }
        }
    }
}

// A step of 200 frames (beyond what a 32-bit shifted step holds) still
// finds the end of a 1000-frame sample after 5 frames.
TEST(MixVoices, LargeStepFindsTheBoundary) {
    VoiceRig rig;
    auto sample = constant_sample(1000, 1000);
    Voice& voice = rig.steady(0, sample, 64, 64, uint64_t{200} << 32);
    mix_voices(*rig.state, 0, 10);
    EXPECT_EQ(voice.sample, nullptr);
    for (int f = 0; f < 10; ++f) EXPECT_EQ(rig.left(f) != 0, f < 5) << "frame " << f;
}

TEST(MixVoices, LoopOfLengthZeroEndsLikeNoLoop) {
    for (uint8_t type : {LOOP_FORWARD, LOOP_PINGPONG}) {
        VoiceRig rig;
        auto sample = constant_sample(16, 1000, type, 8, 0);
        Voice& voice = rig.steady(0, sample, 64, 64);
        mix_voices(*rig.state, 0, 32);
        EXPECT_EQ(voice.sample, nullptr) << "loop type " << int{type};
        EXPECT_NE(rig.left(7), 0);
        EXPECT_EQ(rig.left(8), 0);  // the boundary is the empty loop's end
    }
}

// A loop end beyond the sample's frames (which the loader repairs) would make
// the voice read past its data; it turns at the last guard frame instead.
TEST(MixVoices, ReadsStayInsideTheSampleData) {
    VoiceRig rig;
    auto sample = constant_sample(100, 1000, LOOP_FORWARD, 50, 100);
    Voice& voice = rig.steady(0, sample, 64, 64);
    for (int call = 0; call < 20; ++call) {
        mix_voices(*rig.state, 0, 37);
        ASSERT_EQ(voice.sample, &sample.sample);
        ASSERT_GE(voice.position, 0);
        ASSERT_LT(voice.position, 102);
    }
}

TEST(MixVoices, EmptySampleEndsSilentlyAtTheFirstMix) {
    VoiceRig rig;
    Voice& voice = rig.steady(0, empty_sample, 127, 127);
    mix_voices(*rig.state, 0, 1024);
    EXPECT_EQ(voice.sample, nullptr);
    for (int f = 0; f < 1024; ++f) ASSERT_EQ(rig.left(f) | rig.right(f), 0);
}

TEST(MixVoices, VoiceBeyondItsSampleIsSkippedNotStopped) {
    VoiceRig rig;
    auto sample = constant_sample(100, 1000);
    Voice& voice = rig.steady(0, sample, 127, 127);
    voice.position = 150;
    mix_voices(*rig.state, 0, 64);
    EXPECT_EQ(voice.sample, &sample.sample);
    EXPECT_EQ(voice.position, 150);
    EXPECT_EQ(rig.left(0), 0);
}

TEST(MixVoices, ZeroStepBecomesTheFortyHertzStep) {
    VoiceRig rig;
    auto sample = constant_sample(100, 1000);
    Voice& voice = rig.steady(0, sample, 127, 127, 0);
    mix_voices(*rig.state, 0, 16);
    EXPECT_EQ(voice.step_int, 0u);
    EXPECT_EQ(voice.step_frac, 0x369D00u);
    EXPECT_EQ(voice.position_frac, 16u * 0x369D00u);
}

TEST(MixVoices, NewNoteRampsInOver128Frames) {
    VoiceRig rig;
    auto sample = constant_sample(4096, 1000);
    Voice& voice = rig.steady(0, sample, 100, 0);
    voice.current_left = 0;
    mix_voices(*rig.state, 0, 200);
    EXPECT_EQ(voice.ramp_frames, 0);
    EXPECT_EQ(voice.current_left, 12800);
    EXPECT_EQ(voice.ramp_inc_left, 0);
    EXPECT_EQ(rig.left(0), 0);
    EXPECT_EQ(rig.left(1), 64000 * 100 / 128);
    EXPECT_EQ(rig.left(150), 64000 * 100);
}

TEST(MixVoices, TargetChangeMidRampRestartsAFullRampFromTheGainReached) {
    VoiceRig rig;
    auto sample = constant_sample(4096, 1000);
    Voice& voice = rig.steady(0, sample, 100, 0);
    voice.current_left = 0;
    mix_voices(*rig.state, 0, 64);
    EXPECT_EQ(voice.current_left, 6400);
    EXPECT_EQ(voice.ramp_frames, 64);

    voice.target_left = 0;
    mix_voices(*rig.state, 64, 1);
    EXPECT_EQ(voice.ramp_inc_left, -50);
    EXPECT_EQ(voice.ramp_frames, 127);
    EXPECT_EQ(voice.current_left, 6350);
    mix_voices(*rig.state, 65, 127);
    EXPECT_EQ(voice.current_left, 0);
    EXPECT_EQ(voice.ramp_frames, 0);
}

TEST(MixVoices, TrackerRampsRunStraightAndLandOnTheirTargets) {
    struct Case {
        int32_t from_left, to_left, from_right, to_right;
        uint8_t quick;
        int32_t frames_per_tick;
        int32_t call_frames;  // the mixer is called in pieces of this many frames
        int32_t length;       // the ramp's frames
    };
    const Case cases[] = {
        {0, 127, 127, 0, 0, 960, 960, 960},  // across a tick, in one call
        {77, 64, 3, 120, 0, 937, 100, 937},  // small and large distances, an odd tick
        {127, 0, 0, 0, 1, 960, 7, 240},      // a set: 5 ms, one side only
        {5, 6, 6, 5, 0, 3750, 1024, 3750},   // one unit across the longest tick
    };
    for (const Case& c : cases) {
        VoiceRig rig;
        choose_rule_set(*rig.state, PlaybackProfile::tracker);
        rig.state->samples_per_tick = c.frames_per_tick;
        auto sample = constant_sample(8, 1000, LOOP_FORWARD, 0, 8);
        Voice& voice = rig.steady(0, sample, c.to_left, c.to_right);
        voice.current_left = 128 * c.from_left;
        voice.current_right = 128 * c.from_right;
        voice.quick_ramp = c.quick;
        // Off the straight line by less than a unit of volume at every call.
        for (int32_t mixed = 0; mixed < c.length;) {
            const int32_t frames = std::min(c.call_frames, c.length - mixed);
            rig.clear();
            mix_voices(*rig.state, 0, frames);
            mixed += frames;
            const auto line = [&](int32_t from, int32_t to) {
                return 128 * (from + static_cast<double>(to - from) * mixed / c.length);
            };
            const double left = line(c.from_left, c.to_left);
            const double right = line(c.from_right, c.to_right);
            ASSERT_LT(std::abs(voice.current_left - left), 128) << c.length << " at " << mixed;
            ASSERT_LT(std::abs(voice.current_right - right), 128) << c.length << " at " << mixed;
        }
        EXPECT_EQ(voice.current_left, 128 * c.to_left) << c.length;
        EXPECT_EQ(voice.current_right, 128 * c.to_right) << c.length;
        EXPECT_EQ(voice.ramp_frames, 0) << c.length;
        EXPECT_EQ(voice.ramp_inc_left | voice.ramp_inc_right, 0) << c.length;
    }
}

TEST(MixVoices, SteadyVoiceDoesNotRamp) {
    VoiceRig rig;
    auto sample = constant_sample(4096, 1000);
    Voice& voice = rig.steady(0, sample, 90, 30);
    mix_voices(*rig.state, 0, 10);
    EXPECT_EQ(voice.ramp_frames, 0);
    EXPECT_EQ(voice.current_left, 90 * 128);
    EXPECT_EQ(voice.current_right, 30 * 128);
}

TEST(MixVoices, MixesEveryVoiceOfEveryChannel) {
    VoiceRig rig(2);
    auto sample = constant_sample(64, 1000);
    for (int i = 0; i < 4; ++i) rig.steady(i, sample, 1, 0);
    mix_voices(*rig.state, 3, 2);
    EXPECT_EQ(rig.left(2), 0);
    EXPECT_EQ(rig.left(3), 4 * 64000);
    EXPECT_EQ(rig.left(4), 4 * 64000);
    EXPECT_EQ(rig.left(5), 0);
}

}  // namespace
}  // namespace tolka
