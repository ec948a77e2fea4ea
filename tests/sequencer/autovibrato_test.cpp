#include <gtest/gtest.h>

#include <vector>

#include "tests/sequencer/modulation_rig.h"

namespace tolka {
namespace {

TEST(AutovibratoWave, WaveformPoints) {
    const struct {
        uint8_t type;
        int32_t position;
        int32_t value;
    } cases[] = {
        {0, 0, 0},     {0, 32, 45},   {0, 64, 64},  {0, 96, 45},   {0, 128, 0},   {0, 192, -64},
        {0, 255, -2},  {1, 0, 64},    {1, 127, 64}, {1, 128, -64}, {1, 255, -64}, {2, 0, 0},
        {2, 1, -1},    {2, 127, -64}, {2, 128, 64}, {2, 255, 0},   {3, 0, 0},     {3, 128, 64},
        {3, 129, -64}, {3, 255, -1},  {9, 128, 64}, {9, 129, -64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(autovibrato_wave(c.type, c.position), c.value)
            << "type " << int{c.type} << " position " << c.position;
    }
}

std::vector<int32_t> offsets(ModulationRig& rig, int ticks) {
    std::vector<int32_t> result;
    for (int t = 0; t < ticks; ++t) {
        rig.channel.pitch.offset = 0;
        autovibrato_step(rig.channel, rig.instrument);
        result.push_back(rig.channel.pitch.offset);
    }
    return result;
}

TEST(AutovibratoStep, SweepGrowsTheDepthFromZero) {
    ModulationRig rig;
    rig.instrument.vibrato_sweep = 4;
    rig.instrument.vibrato_depth = 8;
    rig.channel.envelopes.autovib_pos = 64;  // the sine's maximum; rate 0 keeps it there
    EXPECT_EQ(offsets(rig, 7), (std::vector<int32_t>{0, 2, 4, 6, 8, 8, 8}));
    EXPECT_EQ(rig.channel.envelopes.autovib_sweep, 4);
}

TEST(AutovibratoStep, NoSweepGivesFullDepthAtOnceAndNegativeOffsetsRoundDown) {
    ModulationRig rig;
    rig.instrument.vibrato_depth = 3;
    rig.instrument.vibrato_type = 1;
    rig.instrument.vibrato_rate = 100;
    rig.channel.envelopes.autovib_pos = 100;
    // square: 64 x 3 / 64 = 3, then at 200: -192 / 64 = -3, then 44: 3
    EXPECT_EQ(offsets(rig, 3), (std::vector<int32_t>{3, -3, 3}));
    EXPECT_EQ(rig.channel.envelopes.autovib_sweep, 0);
    EXPECT_EQ(rig.channel.envelopes.autovib_pos, 144);

    rig.instrument.vibrato_depth = 1;
    rig.instrument.vibrato_type = 0;
    rig.instrument.vibrato_rate = 0;
    rig.channel.envelopes.autovib_pos = 255;  // sine -2: -2 / 64 rounds down to -1
    EXPECT_EQ(offsets(rig, 1), (std::vector<int32_t>{-1}));
}

TEST(AutovibratoStep, UpdateVoiceAddsItToTheVibratoOffsetAndRecomputesPitch) {
    ModulationRig rig;
    rig.instrument.vibrato_depth = 64;
    rig.channel.envelopes.autovib_pos = 64;
    rig.channel.pitch.period = 4608;
    rig.channel.pitch.offset = 10;
    rig.update(0);
    EXPECT_EQ(rig.channel.pitch.offset, 74);
    EXPECT_EQ(rig.channel.flags & UPDATE_PITCH, UPDATE_PITCH);
    // C-4 raised by 74/768 of an octave: 8363 x 2^(74/768) = 8941 Hz, a step
    // of 8941 / 48000 frames, as a 32-bit fraction.
    EXPECT_EQ(rig.voices[0].step_int, 0u);
    EXPECT_EQ(rig.voices[0].step_frac, 800027137u);
}

}  // namespace
}  // namespace tolka
