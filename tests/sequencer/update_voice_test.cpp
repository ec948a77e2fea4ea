#include <gtest/gtest.h>

#include <climits>

#include "tests/sequencer/modulation_rig.h"

namespace tolka {
namespace {

TEST(UpdateVoice, VolumeProductAndItsBounds) {
    const struct {
        const char* name;
        int32_t volume;
        int32_t offset;
        int32_t global;
        int32_t envelope;
        int32_t fadeout;
        int32_t heard;
    } cases[] = {
        {"full", 64, 0, 64, 64, 65536, 127},
        {"half fade", 64, 0, 64, 64, 32768, 63},
        {"tremolo offset", 64, -32, 64, 64, 65536, 63},
        {"above 64", 100, 0, 64, 64, 65536, 127},
        {"below 0", -5, 0, 64, 64, 65536, 0},
        {"negative global", 64, 0, -1, 64, 65536, 0},
        {"both negative", -64, 0, -64, 64, 65536, 127},
        {"envelope above 64 counts as 64", 64, 0, 64, 200, 65536, 127},
        {"envelope 32", 64, 0, 64, 32, 65536, 63},
        {"huge volume and global", INT32_MAX, INT32_MAX, INT32_MAX, 64, 65536, 127},
        {"huge negative volume", INT32_MIN, INT32_MIN, INT32_MAX, 64, 65536, 0},
    };
    for (const auto& c : cases) {
        ModulationRig rig;
        rig.channel.volume.value = c.volume;
        rig.channel.volume.offset = c.offset;
        rig.state->global_volume = c.global;
        rig.channel.envelopes.volume.value = c.envelope;
        rig.channel.volume.fadeout = c.fadeout;
        rig.voices[0].panning = 255;
        rig.update(UPDATE_VOLUME);
        EXPECT_EQ(rig.voices[0].volume, c.heard) << c.name;
        EXPECT_EQ(rig.voices[0].target_right, c.heard) << c.name;
        EXPECT_EQ(rig.voices[0].target_left, 0) << c.name;
    }
}

TEST(UpdateVoice, PanningEnvelopeSwingsMostAtTheCentre) {
    const struct {
        int32_t panning;
        int32_t envelope;
        int32_t heard;
        int32_t right;
        int32_t left;
    } cases[] = {
        {128, 32, 128, 63, 63}, {255, 32, 255, 127, 0}, {128, 0, 0, 0, 127},
        {128, 64, 255, 127, 0}, {16, 0, 16, 7, 119},    {200, 0, 168, 83, 43},
        {400, 32, 255, 127, 0}, {-300, 0, 20, 9, 117},
    };
    for (const auto& c : cases) {
        ModulationRig rig;
        rig.channel.panning.value = c.panning;
        rig.channel.envelopes.panning.value = c.envelope;
        rig.update(UPDATE_VOLUME | UPDATE_PANNING);
        EXPECT_EQ(rig.voices[0].panning, c.heard) << c.panning << " env " << c.envelope;
        EXPECT_EQ(rig.voices[0].target_right, c.right) << c.panning << " env " << c.envelope;
        EXPECT_EQ(rig.voices[0].target_left, c.left) << c.panning << " env " << c.envelope;
    }
}

TEST(UpdateVoice, TriggerOnAnIdleVoiceStartsTheSampleThere) {
    ModulationRig rig;
    rig.voices[0].start_offset = 300;
    rig.voices[0].position_frac = 77;
    rig.voices[0].current_left = 5;
    rig.voices[0].ramp_frames = 9;
    rig.voices[0].direction = 1;
    rig.update(UPDATE_TRIGGER);
    EXPECT_EQ(rig.channel.voice, &rig.voices[0]);
    const Voice& v = rig.voices[0];
    EXPECT_EQ(v.sample, &rig.sample);
    EXPECT_EQ(v.position, 300);
    EXPECT_EQ(v.start_offset, 0);
    EXPECT_EQ(v.position_frac, 0u);
    EXPECT_EQ(v.current_left, 0);
    EXPECT_EQ(v.ramp_frames, 0);
    EXPECT_EQ(v.direction, 0);
}

TEST(UpdateVoice, TriggerOnASoundingVoiceMovesToTheOtherVoiceOfThePair) {
    ModulationRig rig;
    Sample old_sample{};
    // The second channel's pair: voices 2 and 3, driven from voice 3.
    Voice& old = rig.voices[3];
    rig.channel.voice = &old;
    old = Voice{40, 200,         123, 31,   8,    555, 7, 1, 0xABCD, -3,
                -4, &old_sample, 99,  1000, 2000, 17,  1, 0, 0,      0};
    rig.update(UPDATE_TRIGGER);

    ASSERT_EQ(rig.channel.voice, &rig.voices[2]);
    const Voice& next = rig.voices[2];
    EXPECT_EQ(next.volume, 40);
    EXPECT_EQ(next.panning, 200);
    EXPECT_EQ(next.target_right, 31);
    EXPECT_EQ(next.target_left, 8);
    EXPECT_EQ(next.ramp_key, 0xABCDu);
    EXPECT_EQ(next.ramp_inc_right, -3);
    EXPECT_EQ(next.ramp_inc_left, -4);
    EXPECT_EQ(next.sample, &rig.sample);
    EXPECT_EQ(next.position, 123);  // the carried start offset
    EXPECT_EQ(next.start_offset, 0);
    EXPECT_EQ(next.current_right, 0);
    EXPECT_EQ(next.current_left, 0);
    EXPECT_EQ(next.position_frac, 0u);

    // The old voice goes on playing its sample and ramps down to silence.
    EXPECT_EQ(old.sample, &old_sample);
    EXPECT_EQ(old.volume, 0);
    EXPECT_EQ(old.target_right, 0);
    EXPECT_EQ(old.target_left, 0);
    EXPECT_EQ(old.position, 555);
    EXPECT_EQ(old.current_right, 1000);
    EXPECT_EQ(old.ramp_frames, 17);
    // Both ramps are a note's: short ones in the tracker profile's mixer.
    EXPECT_EQ(old.quick_ramp, 1);
    EXPECT_EQ(next.quick_ramp, 1);
    EXPECT_EQ(rig.voices[0].sample, nullptr);  // the first channel's pair is untouched
}

TEST(UpdateVoice, NewVoiceTakesTheVolumeOfTheSameCall) {
    ModulationRig rig;
    Sample old_sample{};
    rig.voices[0].sample = &old_sample;
    rig.voices[0].volume = 20;
    rig.voices[0].panning = 255;
    rig.update(UPDATE_TRIGGER | UPDATE_VOLUME);
    EXPECT_EQ(rig.channel.voice, &rig.voices[1]);
    EXPECT_EQ(rig.voices[1].volume, 127);
    EXPECT_EQ(rig.voices[1].target_right, 127);
    EXPECT_EQ(rig.voices[0].volume, 0);
}

}  // namespace
}  // namespace tolka
