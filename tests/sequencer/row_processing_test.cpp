#include <gtest/gtest.h>

#include "player/song/channel_lookup.h"
#include "tests/sequencer/song_rig.h"

namespace tolka {
namespace {

using Trace = std::vector<Position>;

XmSong one_channel_song(uint16_t rows, uint16_t speed) {
    XmSong song;
    song.speed = speed;
    song.patterns[0].rows = rows;
    song.instruments.push_back(plain_instrument());
    return song;
}

TEST(InstrumentReset, KeepsWavePositionsOnlyForTheControlsThatAskForIt) {
    const struct {
        uint8_t wave_control;
        bool vibrato_kept;
        bool tremolo_kept;
    } cases[] = {{0x00, false, false}, {0x03, false, false}, {0x04, true, false},
                 {0x08, true, false},  {0x0F, true, false},  {0x40, false, true},
                 {0x70, false, true},  {0x80, false, false}, {0xF4, true, false}};
    Sample sample{};
    sample.volume = 40;
    sample.panning = 200;
    for (const auto& c : cases) {
        Channel ch{};
        ch.waves.control = c.wave_control;
        ch.waves.vibrato_pos = 17;
        ch.waves.tremolo_pos = 33;
        ch.envelopes.key_off = 1;
        ch.envelopes.volume.done = 1;
        ch.volume.fadeout = 5;
        instrument_reset(ch, sample);
        EXPECT_EQ(ch.waves.vibrato_pos, c.vibrato_kept ? 17 : 0) << int{c.wave_control};
        EXPECT_EQ(ch.waves.tremolo_pos, c.tremolo_kept ? 33 : 0) << int{c.wave_control};
        EXPECT_EQ(ch.volume.value, 40);
        EXPECT_EQ(ch.panning.value, 200);
        EXPECT_EQ(ch.envelopes.key_off, 0);
        EXPECT_EQ(ch.envelopes.volume.done, 0);
        EXPECT_EQ(ch.volume.fadeout, 65536);
        EXPECT_EQ(ch.flags, UPDATE_VOLUME | UPDATE_PANNING);
    }
}

TEST(ProcessRow, ToneportamentoRowLatchesNothingAndTakesTheOldSamplesPitch) {
    XmSong song = one_channel_song(2, 2);
    song.instruments[0].samples[0].relative_note = -12;
    song.instruments[0].samples[0].finetune = 16;
    song.instruments.push_back(plain_instrument(30));
    song.patterns[0].set(0, 0, {49, 1, 0x20, 0, 0});     // C-4, volume 16
    song.patterns[0].set(1, 0, {53, 2, 0, 0x03, 0x10});  // E-4 of instrument 2, sliding
    SongRun run(song);
    run.trace(2);
    Channel& ch = run.channel();
    ASSERT_EQ(ch.pitch.period, 7680 - 64 * 36 - 8);
    ASSERT_EQ(ch.volume.value, 16);
    const Voice* voice = ch.voice;

    run.step();
    EXPECT_EQ(ch.note.instrument, 0);
    EXPECT_EQ(ch.note.index, 48);
    EXPECT_EQ(ch.note.effective, 40);
    EXPECT_EQ(ch.pitch.note_period, 7680 - 64 * 40 - 8);
    EXPECT_EQ(ch.pitch.period, 7680 - 64 * 36 - 8);  // the slide starts on the next tick
    EXPECT_EQ(ch.volume.value, 50);                  // reset from the old instrument's sample
    EXPECT_EQ(ch.voice, voice);                      // no new note started
    EXPECT_EQ(ch.flags & UPDATE_TRIGGER, 0);
}

TEST(ProcessRow, InstrumentWithoutNoteResetsWithoutRetriggering) {
    XmSong song = one_channel_song(3, 2);
    song.instruments[0].fadeout = 1000;
    song.patterns[0].set(0, 0, {49, 1, 0x20, 0, 0});
    song.patterns[0].set(1, 0, {97, 0, 0, 0, 0});
    song.patterns[0].set(2, 0, {0, 1, 0, 0, 0});
    SongRun run(song);
    run.trace(4);
    Channel& ch = run.channel();
    ASSERT_EQ(ch.envelopes.key_off, 1);
    ASSERT_EQ(ch.volume.fadeout, 65536 - 2 * 2000);
    const Voice* voice = ch.voice;

    run.step();
    EXPECT_EQ(ch.envelopes.key_off, 0);
    EXPECT_EQ(ch.volume.value, 50);
    EXPECT_EQ(ch.panning.value, 100);
    EXPECT_EQ(ch.volume.fadeout, 65536);
    EXPECT_EQ(ch.envelopes.volume.value, 64);
    EXPECT_EQ(ch.voice, voice);
    EXPECT_EQ(ch.voice->volume, 50 * 127 / 64);
}

TEST(ProcessRow, KeyReleaseCutsAtOnceWithoutEnvelopeAndReleasesTheSustainWithOne) {
    const XmCell releases[] = {
        {97, 0, 0, 0, 0},   {98, 0, 0, 0, 0},      {255, 0, 0, 0, 0},
        {0, 0, 0, 0x14, 0}, {0, 0, 0, 0x14, 0x33},
    };
    for (const bool envelope : {false, true}) {
        for (const XmCell& release : releases) {
            XmSong song = one_channel_song(2, 3);
            song.instruments[0].fadeout = 2048;  // 4096 per tick
            if (envelope) {
                song.instruments[0].volume_envelope = {{{0, 64}, {2, 64}, {6, 32}},   {}, 1, 0, 0,
                                                       ENVELOPE_ON | ENVELOPE_SUSTAIN};
            }
            song.patterns[0].set(0, 0, {49, 1, 0, 0, 0});
            song.patterns[0].set(1, 0, release);
            SongRun run(song);
            run.trace(3);
            Channel& ch = run.channel();
            const std::string name = std::string(envelope ? "envelope, " : "no envelope, ") +
                                     "note " + std::to_string(release.note) + " effect " +
                                     std::to_string(release.effect);
            ASSERT_EQ(ch.envelopes.key_off, 0) << name;

            run.step();
            EXPECT_EQ(ch.envelopes.key_off, 1) << name;
            EXPECT_EQ(ch.volume.fadeout, 65536 - 4096) << name;
            if (!envelope) {
                EXPECT_EQ(ch.envelopes.volume.value, 0) << name;
                EXPECT_EQ(ch.voice->volume, 0) << name;
                continue;
            }
            // Held at the sustain point (tick 2) until now; the release goes on
            // toward point 2.
            EXPECT_EQ(ch.envelopes.volume.value, 64) << name;
            run.trace(2);
            EXPECT_EQ(ch.envelopes.volume.value, 48) << name;
            EXPECT_EQ(ch.volume.fadeout, 65536 - 3 * 4096) << name;
        }
    }
}

TEST(ProcessRow, VolumeKeepsTheLastTremoloOffsetWhenAnotherEffectFollows) {
    XmSong song = one_channel_song(3, 3);
    song.patterns[0].set(0, 0, {49, 1, 0, 0x07, 0x8F});
    song.patterns[0].set(1, 0, {0, 0, 0, 0x07, 0x00});  // the tremolo goes on: no carry
    song.patterns[0].set(2, 0, {0, 0, 0, 0x00, 0x00});
    SongRun run(song);
    run.trace(3);
    Channel& ch = run.channel();
    ASSERT_NE(ch.volume.offset, 0);
    run.step();
    EXPECT_EQ(ch.volume.value, 50);
    run.trace(2);
    const int32_t offset = ch.volume.offset;
    ASSERT_NE(offset, 0);
    run.step();
    EXPECT_EQ(ch.volume.value, 50 + offset);
    EXPECT_EQ(ch.volume.offset, 0);
    EXPECT_EQ(ch.last_effect, 0);
}

TEST(ProcessRow, VolumeColumnRunsBeforeTheEffectOnEveryTick) {
    XmSong song = one_channel_song(2, 3);
    song.patterns[0].set(0, 0, {49, 1, 0x65, 0x0C, 0x20});  // slide down 5, then C20
    song.patterns[0].set(1, 0, {0, 0, 0x75, 0x0E, 0xC1});   // slide up 5, then cut on tick 1
    SongRun run(song);
    Channel& ch = run.channel();
    run.step();
    EXPECT_EQ(ch.volume.value, 32);
    run.trace(3);
    EXPECT_EQ(ch.volume.value, 27);  // 32 - 5 - 5 on ticks 1 and 2, + 5 on tick 0 of the next row
    run.step();
    EXPECT_EQ(ch.volume.value, 0);
    run.step();
    EXPECT_EQ(ch.volume.value, 5);
}

TEST(ProcessRow, SongWithoutInstrumentsPlaysTheEmptySample) {
    XmSong song;
    song.patterns[0].set(0, 0, {49, 1, 0x30, 0, 0});
    song.patterns[0].set(1, 0, {61, 0, 0, 0, 0});
    SongRun run(song);
    run.trace(7);
    const Channel& ch = run.channel();
    EXPECT_EQ(ch.note.index, 60);
    EXPECT_EQ(ch.pitch.period, 7680 - 64 * 60);
    ASSERT_NE(ch.voice, nullptr);
    EXPECT_EQ(ch.voice->sample, &empty_sample);
}

TEST(ProcessRow, PositionJumpAndBreakShareOneFlagPerRow) {
    XmSong song;
    song.speed = 1;
    song.channels = 2;
    song.orders = {0, 1, 2};
    song.patterns = {XmPattern{}, XmPattern{}, XmPattern{}};
    song.patterns[0].set(0, 1, {0, 0, 0, 0x0D, 0x03}).set(0, 0, {0, 0, 0, 0x0B, 0x02});
    song.patterns[2].set(0, 1, {0, 0, 0, 0x0D, 0x05});
    SongRun run(song);
    // B then D in one row: B's order, D's row; D alone on the next row: the next order.
    EXPECT_EQ(run.trace(3), (Trace{{0, 0, 0}, {2, 3, 0}, {2, 4, 0}}));
    run.state->next_row = 0;
    EXPECT_EQ(run.trace(2), (Trace{{2, 0, 0}, {0, 5, 0}}));
}

}  // namespace
}  // namespace tolka
