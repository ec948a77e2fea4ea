// Effects that start, hold back or place a note: sample offset, note delay,
// the tone portamentos' hold on the trigger, set finetune and L.
#include <gtest/gtest.h>

#include <string>

#include "tests/effects/effect_rig.h"

namespace tolka {
namespace {

constexpr uint8_t ROW_START = UPDATE_PITCH | UPDATE_VOLUME | UPDATE_TRIGGER;

TEST(SampleOffset, StartsInsideTheLoopEndOnly) {
    struct Case {
        std::string name;
        uint32_t loop_start, loop_length;  // loop end = their sum
        uint32_t memory_before;
        uint8_t param;
        bool started;
        int32_t start_offset;
        uint32_t memory_after;
    };
    const Case cases[] = {
        {"inside an unlooped sample", 0, 1000, 0, 0x02, true, 512, 512},
        {"zero repeats the memory", 0, 1000, 768, 0x00, true, 768, 768},
        {"past the end", 0, 1000, 0, 0x04, false, 0, 1024},
        {"at the loop end exactly", 256, 256, 0, 0x02, false, 0, 512},
        {"inside a loop", 100, 200, 0, 0x01, true, 256, 256},
        {"past a loop that ends early", 0, 300, 0, 0x02, false, 0, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRig rig;
        rig.sample.length = 1000;
        rig.sample.loop_start = c.loop_start;
        rig.sample.loop_length = c.loop_length;
        rig.channel.memory.sample_offset = c.memory_before;
        Voice& voice = rig.voices[0];
        voice.sample = &rig.sample;  // still playing the previous note
        voice.position = 300;
        voice.position_frac = 77;
        rig.begin_row();
        rig.channel.flags |= UPDATE_TRIGGER;  // the cell has a note
        rig.dispatch_row(9, c.param);
        EXPECT_EQ(rig.channel.flags, c.started ? ROW_START : ROW_START & ~UPDATE_TRIGGER);
        EXPECT_EQ(voice.start_offset, c.start_offset);
        EXPECT_EQ(rig.channel.memory.sample_offset, c.memory_after);
        // A note that does not start lets the old voice go on from frame 0.
        EXPECT_EQ(voice.position, c.started ? 300 : 0);
        EXPECT_EQ(voice.position_frac, c.started ? 77u : 0u);
    }
}

TEST(TonePortamento, HoldsBackTheNoteStart) {
    struct Case {
        uint8_t effect, param, volume_byte;
    };
    const Case cases[] = {{3, 0x01, 0}, {5, 0x01, 0}, {0, 0, 0xF1}, {0, 0, 0xF0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.effect} << " " << int{c.volume_byte});
        EffectRig rig;
        rig.channel.pitch.note_period = 1234;
        rig.channel.flags = ROW_START;
        volume_column_row(*rig.state, rig.channel, c.volume_byte);
        rig.dispatch_row(c.effect, c.param);
        EXPECT_EQ(rig.channel.flags & UPDATE_TRIGGER, 0);
        EXPECT_EQ(rig.channel.pitch.porta_target, 1234);
    }
}

struct NoteDelay : ::testing::Test {
    EffectRig rig;

    // A row whose note, instrument and volume column have changed the
    // channel before the ED handler runs.
    void start_row(uint8_t param, uint8_t volume_byte = 0) {
        rig.channel.pitch.period = 1000;
        rig.channel.volume.value = 20;
        rig.channel.panning.value = 64;
        rig.begin_row();
        rig.channel.pitch.period = 2000;
        rig.channel.pitch.note_period = 2000;
        rig.channel.volume.value = 48;
        rig.channel.panning.value = 200;
        rig.channel.flags = ROW_START | UPDATE_PANNING;
        volume_column_row(*rig.state, rig.channel, volume_byte);
        rig.dispatch_row(0xE, param);
    }
};

TEST_F(NoteDelay, Tick0KeepsTheOldSound) {
    start_row(0xD2);
    EXPECT_EQ(rig.channel.pitch.period, 1000);
    EXPECT_EQ(rig.channel.volume.value, 20);
    EXPECT_EQ(rig.channel.panning.value, 64);
    EXPECT_EQ(rig.channel.flags, 0);
    EXPECT_EQ(rig.channel.pitch.note_period, 2000);  // what the row latched stays
}

TEST_F(NoteDelay, StartsOnItsTickOnly) {
    rig.sample.volume = 50;
    rig.channel.waves.vibrato_pos = 9;
    rig.channel.waves.tremolo_pos = 9;
    rig.channel.waves.control = 0x40;  // tremolo control 4 keeps its position
    start_row(0xD2);
    rig.channel.envelopes.volume.value = 12;  // audible envelope
    rig.channel.envelopes.panning.value = 40;
    rig.channel.volume.fadeout = 100;
    rig.channel.envelopes.key_off = 1;
    rig.channel.envelopes.volume.tick = 7;
    rig.channel.envelopes.autovib_pos = 5;

    rig.tick(1, 0xE, 0xD2);
    EXPECT_EQ(rig.channel.flags, 0);
    EXPECT_EQ(rig.channel.pitch.period, 1000);

    rig.tick(2, 0xE, 0xD2);
    EXPECT_EQ(rig.channel.flags, UPDATE_PITCH | UPDATE_VOLUME | UPDATE_TRIGGER);
    EXPECT_EQ(rig.channel.pitch.period, 2000);
    EXPECT_EQ(rig.channel.volume.value, 50);
    EXPECT_EQ(rig.channel.panning.value, 64);  // not reset
    EXPECT_EQ(rig.channel.envelopes.panning.value, 40);
    EXPECT_EQ(rig.channel.envelopes.volume.value, 64);
    EXPECT_EQ(rig.channel.volume.fadeout, 65536);
    EXPECT_EQ(rig.channel.envelopes.key_off, 0);
    EXPECT_EQ(rig.channel.envelopes.volume.tick, 0);
    EXPECT_EQ(rig.channel.envelopes.autovib_pos, 0);
    EXPECT_EQ(rig.channel.waves.vibrato_pos, 0);
    EXPECT_EQ(rig.channel.waves.tremolo_pos, 9);

    rig.tick(3, 0xE, 0xD2);
    EXPECT_EQ(rig.channel.flags, 0);  // also after the start
}

TEST_F(NoteDelay, QuietEnvelopeAndVolumeColumnAtTheStart) {
    start_row(0xD1, 0x30);
    rig.channel.envelopes.volume.value = 9;
    rig.tick(1, 0xE, 0xD1, 0x30);
    EXPECT_EQ(rig.channel.envelopes.volume.value, 0);
    EXPECT_EQ(rig.channel.volume.value, 0x30 - 0x10);  // the column's tick-0 meaning again
}

TEST_F(NoteDelay, ZeroAndLateDelaysNeverStart) {
    for (uint8_t param : {uint8_t{0xD0}, uint8_t{0xD6}}) {
        SCOPED_TRACE(int{param});
        start_row(param);
        for (int t = 1; t < rig.state->speed; ++t) {
            rig.tick(t, 0xE, param);
            EXPECT_EQ(rig.channel.flags, 0);
            EXPECT_EQ(rig.channel.pitch.period, 1000);
        }
    }
}

TEST(SetFinetune, WritesEighthsOfASemitoneAroundE58IntoTheSample) {
    EffectRig rig;
    const struct {
        uint8_t param;
        int8_t finetune;
    } cases[] = {{0x50, -128}, {0x57, -16}, {0x58, 0}, {0x5F, 112}};
    for (const auto& c : cases) {
        rig.row(0xE, c.param);
        EXPECT_EQ(rig.sample.finetune, c.finetune) << std::hex << int{c.param};
    }

    bool jump = false;
    RowContext context{0, 0, 0, &jump};
    const RowEffectArgs args{0x57, 5, 7, empty_instrument, empty_sample, context};
    row_effect_table[0xE - 1](*rig.state, rig.channel, args);
    EXPECT_EQ(empty_sample.finetune, 0);
}

TEST(SetEnvelopePosition, OnlyWithTheVolumeEnvelopeOn) {
    EffectRig rig;
    rig.instrument.volume_points[0] = {0, 64};
    rig.instrument.volume_points[1] = {10, 0};
    rig.instrument.volume_point_count = 2;
    rig.channel.envelopes.volume.value = 64;
    rig.row(0x15, 5);
    EXPECT_EQ(rig.channel.envelopes.volume.value, 64);  // envelope off: nothing

    rig.instrument.volume_type = ENVELOPE_ON;
    rig.row(0x15, 5);
    EXPECT_EQ(rig.channel.envelopes.volume.value, 32);
    EXPECT_EQ(rig.channel.envelopes.volume.tick, 5);
}

}  // namespace
}  // namespace tolka
