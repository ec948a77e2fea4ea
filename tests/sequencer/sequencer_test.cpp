#include <gtest/gtest.h>

#include "player/modulation/modulation.h"
#include "tests/sequencer/song_rig.h"

namespace tolka {
namespace {

using Trace = std::vector<Position>;

XmPattern pattern_of(uint16_t rows) {
    XmPattern pattern;
    pattern.rows = rows;
    return pattern;
}

TEST(SequencerStep, FirstTickPlaysOrderZeroRowZeroWhateverThePositionHeld) {
    XmSong song;
    song.orders = {1, 0};
    song.patterns = {pattern_of(4), pattern_of(4)};
    song.patterns[1].set(0, 0, {49, 1, 0, 0, 0});
    song.instruments.push_back(plain_instrument());
    SongRun run(song);
    run.state->order = 1;
    run.state->row = 3;
    run.state->tick = 0;

    EXPECT_EQ(run.step(), (Position{0, 0, 0}));
    EXPECT_EQ(run.state->tick, 1);
    EXPECT_EQ(run.state->next_order, -1);
    EXPECT_EQ(run.state->next_row, 1);
    EXPECT_EQ(run.state->samples_left, 960);  // 125 BPM
    EXPECT_EQ(run.channel().note.index, 48);
    EXPECT_EQ(run.channel().pitch.period, 4608);
    ASSERT_NE(run.channel().voice->sample, nullptr);
    EXPECT_EQ(run.channel().voice->step_frac, 748308572u);
}

TEST(SequencerStep, RowsOrdersAndTicksAdvanceAndTheSongLoopsToItsRestart) {
    const struct {
        uint16_t restart;
        int32_t loops_to;
    } cases[] = {{1, 1}, {2, 0}, {200, 0}};
    for (const auto& c : cases) {
        XmSong song;
        song.speed = 2;
        song.orders = {0, 1};
        song.restart = c.restart;
        song.patterns = {pattern_of(2), pattern_of(1)};
        SongRun run(song);
        const Trace expected = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0},         {0, 1, 1},
                                {1, 0, 0}, {1, 0, 1}, {c.loops_to, 0, 0}};
        EXPECT_EQ(run.trace(7), expected) << "restart " << c.restart;
    }
}

int song_end_calls = 0;
void count_song_end(PlayerState&) {
    ++song_end_calls;
}

TEST(SequencerStep, NoLoopSongEndsAfterItsLastRowHasPlayedAllItsTicks) {
    for (const bool with_hook : {true, false}) {
        XmSong song;
        song.speed = 2;
        song.patterns = {pattern_of(1)};
        song.patterns[0].set(0, 0, {49, 1, 0, 0x0E, 0xE1});  // EE1: the row lasts 4 ticks
        song.instruments.push_back(plain_instrument());
        SongRun run(song);
        run.state->no_loop = 1;
        run.state->on_song_end = with_hook ? count_song_end : nullptr;
        song_end_calls = 0;

        EXPECT_EQ(run.trace(4), (Trace{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}));
        EXPECT_EQ(run.channel().note.index, 48);
        EXPECT_EQ(song_end_calls, 0);
        run.state->samples_left = 0;
        EXPECT_FALSE(sequencer_step(*run.state));
        EXPECT_EQ(song_end_calls, with_hook ? 1 : 0);
        EXPECT_EQ(run.state->samples_left, 0);  // no tick left to mix
    }
}

TEST(SequencerStep, OrderSetDuringTheLastRowOfANoLoopSongKeepsItPlaying) {
    XmSong song;
    song.speed = 1;
    song.orders = {0, 0};
    song.patterns = {pattern_of(1)};
    SongRun run(song);
    run.state->no_loop = 1;
    run.trace(2);  // the last row is planned to end the song
    run.state->next_row = 0;
    run.state->next_order = 0;
    EXPECT_EQ(run.step(), (Position{0, 0, 0}));
}

TEST(SequencerStep, BreakInTheLastOrderKeepsANoLoopSongPlaying) {
    XmSong song;
    song.speed = 1;
    song.orders = {0, 0};
    song.patterns = {pattern_of(2)};
    song.patterns[0].set(1, 0, {0, 0, 0, 0x0D, 0x01});
    SongRun run(song);
    run.state->no_loop = 1;
    run.state->on_song_end = count_song_end;
    song_end_calls = 0;
    const Trace expected = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(run.trace(5), expected);
    EXPECT_EQ(song_end_calls, 0);
}

TEST(SequencerStep, SpeedZeroAndF00PlayOneRowPerTick) {
    XmSong zero_speed;
    zero_speed.speed = 0;
    zero_speed.patterns = {pattern_of(3)};
    SongRun zero(zero_speed);
    EXPECT_EQ(zero.trace(4), (Trace{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 0}}));

    XmSong f00;
    f00.patterns = {pattern_of(3)};
    f00.patterns[0].set(1, 0, {0, 0, 0, 0x0F, 0x00});
    SongRun run(f00);
    const Trace expected = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4},
                            {0, 0, 5}, {0, 1, 0}, {0, 2, 0}, {0, 0, 0}};
    EXPECT_EQ(run.trace(9), expected);
}

TEST(SequencerStep, TempoAndPatternDelaySetTheTickThatReadsThem) {
    XmSong song;
    song.speed = 2;
    song.patterns = {pattern_of(2)};
    song.channels = 2;
    song.patterns[0].set(0, 0, {0, 0, 0, 0x0F, 32});    // F20: 32 BPM
    song.patterns[0].set(0, 1, {0, 0, 0, 0x0E, 0xE1});  // EE1: the row lasts 4 ticks
    SongRun run(song);
    run.step();
    EXPECT_EQ(run.state->samples_left, 3750);
    EXPECT_EQ(run.trace(4), (Trace{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 1, 0}}));
    EXPECT_EQ(run.state->pattern_delay_ticks, 0);
}

TEST(SequencerStep, PatternWithoutCellsLeavesChannelsUntouchedForItsRows) {
    XmSong song;
    song.speed = 1;
    song.orders = {0, 1, 2};
    song.patterns = {pattern_of(1), pattern_of(3), pattern_of(1)};
    song.patterns[0].set(0, 0, {49, 1, 0x7F, 0, 0});  // a slide that runs on every tick
    song.patterns[1].packing = XmCellPacking::none;
    song.instruments.push_back(plain_instrument());
    song.instruments[0].volume_envelope = {{{0, 64}, {8, 0}}, {}, 0, 0, 0, ENVELOPE_ON};
    SongRun run(song);
    run.step();
    const Channel before = run.channel();
    const Voice voice_before = *before.voice;
    EXPECT_EQ(run.trace(3), (Trace{{1, 0, 0}, {1, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(run.channel().volume.value, before.volume.value);
    EXPECT_EQ(run.channel().envelopes.volume.tick, before.envelopes.volume.tick);
    EXPECT_EQ(run.channel().envelopes.volume.value, before.envelopes.volume.value);
    EXPECT_EQ(run.channel().voice, before.voice);
    EXPECT_EQ(run.channel().voice->volume, voice_before.volume);
    EXPECT_EQ(run.step(), (Position{2, 0, 0}));  // a row of empty cells is processed
    EXPECT_EQ(run.channel().envelopes.volume.tick, before.envelopes.volume.tick + 1);
}

TEST(SequencerStep, RowsBeyondThePatternPlayAsRowZero) {
    XmSong song;
    song.speed = 1;
    song.orders = {0, 1};
    song.patterns = {pattern_of(1), pattern_of(3)};
    song.patterns[0].set(0, 0, {0, 0, 0, 0x0D, 0x20});  // break to row 20 of a 3-row pattern
    song.patterns[1].set(0, 0, {49, 1, 0, 0, 0});
    song.instruments.push_back(plain_instrument());
    SongRun run(song);
    EXPECT_EQ(run.trace(3), (Trace{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(run.channel().note.index, 48);  // row 0's note was played
}

}  // namespace
}  // namespace tolka
