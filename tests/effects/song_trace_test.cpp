// Tiny songs stepped through sequencer_step: the effects reached through
// row and tick processing, with their effect on the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/sequencer/song_rig.h"

namespace tolka {
namespace {

constexpr uint8_t C4 = 49;  // cell note of note index 48
constexpr uint8_t EXTENDED = 0xE;

XmSong one_instrument_song(uint16_t channels, uint16_t speed, uint16_t rows = 4) {
    XmSong song;
    song.channels = channels;
    song.speed = speed;
    song.patterns[0].rows = rows;
    song.instruments.push_back(plain_instrument());
    return song;
}

TEST(SongTrace, PatternLoopPlaysItsRowsAgain) {
    XmSong song = one_instrument_song(1, 1, 16);
    song.patterns[0].set(4, 0, {0, 0, 0, EXTENDED, 0x60});
    song.patterns[0].set(10, 0, {0, 0, 0, EXTENDED, 0x61});
    SongRun run(song);
    std::vector<int32_t> rows;
    for (const Position& p : run.trace(20)) rows.push_back(p.row);
    const std::vector<int32_t> expected = {0,  1, 2, 3, 4, 5, 6, 7,  8,  9,
                                           10, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(rows, expected);
}

// `field` of channel 0 after each of `steps` ticks, in both profiles.
std::vector<std::vector<int32_t>> both_profiles(const XmSong& song, int steps,
                                                const std::function<int32_t(Channel&)>& field) {
    std::vector<std::vector<int32_t>> traces;
    for (PlaybackProfile profile : {PlaybackProfile::classic, PlaybackProfile::tracker}) {
        SongRun run(song);
        run.state->profile = profile;
        std::vector<int32_t>& trace = traces.emplace_back();
        for (int i = 0; i < steps; ++i) {
            run.step();
            trace.push_back(field(run.channel()));
        }
    }
    return traces;
}

int32_t heard_volume(Channel& c) {
    return c.voice->volume;
}

// An envelope of a single point holds that point's value; a key-off then
// fades the note out as on any enveloped note, instead of cutting it.
TEST(SongTrace, OnePointEnvelopeHoldsAndFadesAfterKeyOff) {
    XmSong song = one_instrument_song(1, 2);
    XmInstrument& instrument = song.instruments[0];
    instrument.volume_envelope = {{{0, 32}}, {}, 0, 0, 0, ENVELOPE_ON};
    instrument.fadeout = 8192;  // 16384 of 65536 a tick: silent 4 ticks after the key-off
    song.patterns[0].set(0, 0, {C4, 1}).set(1, 0, {97});
    for (const std::vector<int32_t>& trace : both_profiles(song, 8, heard_volume)) {
        // Held at the point's value; after the key-off (tick 2) the fade
        // is heard over several ticks, never rising, silent by the end.
        EXPECT_GT(trace[0], 0);
        EXPECT_EQ(trace[1], trace[0]);
        EXPECT_TRUE(std::is_sorted(trace.begin() + 1, trace.end(), std::greater<>()));
        EXPECT_GT(std::count_if(trace.begin() + 2, trace.end(),
                                [&](int32_t v) { return v > 0 && v < trace[0]; }),
                  1);
        EXPECT_EQ(trace.back(), 0);
    }
}

// An instrument number without a note changes no sample: the volume and
// panning it brings back are those of the sample that goes on playing, not
// of the new instrument's.
TEST(SongTrace, InstrumentWithoutNoteRecallsThePlayingSample) {
    XmSong song = one_instrument_song(1, 1);
    song.instruments = {plain_instrument(64), plain_instrument(32)};
    song.instruments[1].samples[0].panning = 200;
    song.patterns[0].set(0, 0, {C4, 1, 0x20}).set(1, 0, {0, 2}).set(2, 0, {C4, 2});
    const auto volume_and_panning = [](Channel& c) {
        return c.volume.value * 1000 + c.panning.value;
    };
    for (const std::vector<int32_t>& trace : both_profiles(song, 3, volume_and_panning)) {
        EXPECT_EQ(trace, (std::vector<int32_t>{16100, 64100, 32200}));
    }
}

TEST(SongTrace, NoteDelayStartsTheVoiceOnItsTick) {
    XmSong song = one_instrument_song(1, 4);
    song.patterns[0].set(0, 0, {C4, 1, 0, EXTENDED, 0xD2});
    SongRun run(song);
    std::vector<bool> sounding;
    std::vector<int32_t> periods;
    for (int i = 0; i < 4; ++i) {
        run.step();
        sounding.push_back(run.channel().voice->sample != nullptr);
        periods.push_back(run.channel().pitch.period);
    }
    EXPECT_EQ(sounding, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(periods, (std::vector<int32_t>{0, 0, 4608, 4608}));
    EXPECT_EQ(run.channel().volume.value, 50);
}

TEST(SongTrace, SampleOffsetPastTheEndKeepsTheOldVoiceFromFrameZero) {
    XmSong song = one_instrument_song(1, 1);
    song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
    song.patterns[0].set(1, 0, {C4, 1, 0, 9, 0x01});  // 256 frames, the sample has 8
    SongRun run(song);
    run.step();
    Voice* playing = run.channel().voice;
    ASSERT_NE(playing->sample, nullptr);
    playing->position = 5;  // as if the mixer had played on
    run.step();
    EXPECT_EQ(run.channel().voice, playing);  // no new note on the other voice
    EXPECT_EQ(playing->position, 0);
    EXPECT_EQ(run.channel().memory.sample_offset, 256u);
}

TEST(SongTrace, SampleOffsetInsideStartsTheNewNoteThere) {
    XmSong song = one_instrument_song(1, 1);
    XmInstrument& instrument = song.instruments[0];
    instrument.samples[0] = XmSample::pcm8(std::vector<int16_t>(600, 0));
    song.patterns[0].set(0, 0, {C4, 1, 0, 9, 0x02});
    SongRun run(song);
    run.step();
    ASSERT_NE(run.channel().voice->sample, nullptr);
    EXPECT_EQ(run.channel().voice->position, 512);
    EXPECT_EQ(run.channel().voice->start_offset, 0);
}

TEST(SongTrace, FinetuneHoldsForLaterNotesOnEveryChannel) {
    XmSong song = one_instrument_song(2, 1);
    song.patterns[0].set(0, 0, {C4, 1, 0, EXTENDED, 0x57});
    song.patterns[0].set(1, 1, {C4, 1, 0, 0, 0});
    SongRun run(song);
    run.step();
    EXPECT_EQ(run.channel(0).pitch.period, 4608);  // the note was read before E5
    run.step();
    EXPECT_EQ(run.channel(1).pitch.period, 4608 + 16 / 2);  // E57: finetune -16
}

// A delayed note with an instrument takes the sample's panning (100) as an
// undelayed one would; without an instrument the channel keeps its own.
TEST(SongTrace, DelayedNotePanningComesFromTheSampleOnlyWithAnInstrument) {
    const struct {
        uint8_t instrument;
        int32_t panning;
    } cases[] = {{1, 100}, {0, 0x40}};
    for (const auto& c : cases) {
        XmSong song = one_instrument_song(1, 3);
        song.patterns[0].set(0, 0, {C4, 1, 0, 0x8, 0x40});
        song.patterns[0].set(1, 0, {C4, c.instrument, 0, EXTENDED, 0xD1});
        SongRun run(song);
        run.trace(5);
        EXPECT_EQ(run.channel().panning.value, c.panning) << "instrument " << int{c.instrument};
        EXPECT_EQ(run.channel().voice->panning, c.panning);
    }
}

TEST(SongTrace, MultiRetrigMovesToTheOtherVoiceOnItsTicks) {
    XmSong song = one_instrument_song(1, 6);
    song.patterns[0].set(0, 0, {C4, 1, 0, 0x1B, 0x92});  // +1 every 2nd tick
    SongRun run(song);
    std::vector<int32_t> voice_index;
    std::vector<int32_t> volumes;
    for (int i = 0; i < 6; ++i) {
        run.step();
        voice_index.push_back(static_cast<int32_t>(run.channel().voice - run.state->voices));
        volumes.push_back(run.channel().volume.value);
    }
    EXPECT_EQ(voice_index, (std::vector<int32_t>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(volumes, (std::vector<int32_t>{50, 50, 51, 51, 52, 52}));
}

TEST(SongTrace, ColumnTonePortamentoWithANoteTakesItAtOnceWithoutRetrigger) {
    XmSong song = one_instrument_song(1, 2);
    song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
    song.patterns[0].set(1, 0, {C4 + 12, 0, 0xF1, 0, 0});
    SongRun run(song);
    run.trace(2);
    Voice* playing = run.channel().voice;
    run.step();
    EXPECT_EQ(run.channel().pitch.period, 4608 - 768);
    EXPECT_EQ(run.channel().voice, playing);
}

// With EE in one channel, the later ticks of another channel count on past
// the speed: EC5 cuts on the sixth tick of a speed-3 row.
TEST(SongTrace, PatternDelayTicksReachTickComparisons) {
    XmSong song = one_instrument_song(2, 3);
    song.patterns[0].set(0, 0, {0, 0, 0, EXTENDED, 0xE1});
    song.patterns[0].set(0, 1, {C4, 1, 0, EXTENDED, 0xC5});
    SongRun run(song);
    std::vector<int32_t> volumes;
    std::vector<int32_t> rows;
    for (int i = 0; i < 7; ++i) {
        rows.push_back(run.step().row);
        volumes.push_back(run.channel(1).volume.value);
    }
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(volumes, (std::vector<int32_t>{50, 50, 50, 50, 50, 0, 0}));
}

}  // namespace
}  // namespace tolka
