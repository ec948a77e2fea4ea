// render_block on a small loaded song: tick cutting, elapsed time, the level
// and position words, paused blocks and the end of a no-loop song.
#include <gtest/gtest.h>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/sequencing/sequencer.h"
#include "tests/mixer/voice_rig.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

// One channel, an empty 64-row pattern, speed 6, 125 BPM: ticks of 960 frames.
std::unique_ptr<PlayerState> quiet_song(XmSong song = {}) {
    auto state = load_xm(write_xm(song));
    state->master_volume = MASTER_VOLUME_UNITY;
    return state;
}

TEST(RenderBlock, CountsElapsedMillisecondsPerStretch) {
    struct Case {
        int32_t samples_left;  // frames left in the tick before the block
        uint32_t elapsed;
    };
    const Case cases[] = {
        {0, 21},     // a tick at 0 and one at 960: 20 + 1
        {2000, 21},  // no tick: 1024 x 20 / 960
        {47, 20},    // 47, 960 and 17 frames: 0 + 20 + 0
    };
    for (const Case& c : cases) {
        auto state = quiet_song();
        if (c.samples_left != 0) {
            ASSERT_TRUE(sequencer_step(*state));
            state->samples_left = c.samples_left;
        }
        render_block(*state);
        EXPECT_EQ(state->elapsed_ms.load(), c.elapsed) << "samples_left " << c.samples_left;
    }
}

TEST(RenderBlock, KeepsTheTickRemainderAcrossBlocks) {
    auto state = quiet_song();
    render_block(*state);
    EXPECT_EQ(state->samples_left, 2 * 960 - 1024);
    render_block(*state);
    EXPECT_EQ(state->samples_left, 3 * 960 - 2048);
    EXPECT_EQ(state->write_index, 2);
}

TEST(RenderBlock, StoresOrderAndRowAfterTheLastTickAsThePositionWord) {
    XmSong song;
    song.patterns.push_back(XmPattern{});
    song.orders = {0, 1};
    song.patterns[0].rows = 2;
    song.speed = 1;
    auto state = quiet_song(song);
    for (int block = 0; block < 3; ++block) render_block(*state);
    // 3072 frames: ticks at 0, 960, 1920, 2880, so rows 0 and 1 of order 0
    // and then rows 0 and 1 of order 1.
    EXPECT_EQ(state->order, 1);
    EXPECT_EQ(state->row, 1);
    EXPECT_EQ(state->block_info[2].position.load(), (1u << 16) | 1u);
    EXPECT_EQ(state->block_info[0].position.load(), 1u);
}

// The channel drives the first voice of its pair; the second one is ours.
Voice& free_voice(PlayerState& state, const TestSample& sample, int32_t left, int32_t right) {
    Voice& voice = state.voices[1];
    voice = Voice{};
    voice.sample = &sample.sample;
    voice.target_left = left;
    voice.target_right = right;
    voice.current_left = 128 * left;
    voice.current_right = 128 * right;
    voice.step_int = 1;
    return voice;
}

TEST(RenderBlock, LevelWordIsTheMeanMagnitudeAfterTheMasterVolume) {
    auto sample = constant_sample(64, -1000, LOOP_FORWARD, 0, 64);
    for (uint32_t volume : {MASTER_VOLUME_UNITY, MASTER_VOLUME_UNITY / 2}) {
        auto state = quiet_song();
        state->master_volume = volume;
        free_voice(*state, sample, 255, 0);
        render_block(*state);
        const int32_t expected = static_cast<int32_t>(1000 * volume / MASTER_VOLUME_UNITY);
        EXPECT_EQ(state->output_ring[0][0], -expected);
        EXPECT_EQ(state->output_ring[0][2 * 1023], -expected);
        EXPECT_EQ(state->output_ring[0][1], 0);
        EXPECT_EQ(state->block_info[0].level.load(), static_cast<uint32_t>(expected) << 16);
    }
}

TEST(RenderBlock, PausedBlockIsSilentAndHoldsTheSong) {
    auto sample = constant_sample(64, 1000, LOOP_FORWARD, 0, 64);
    auto state = quiet_song();
    render_block(*state);
    Voice& voice = free_voice(*state, sample, 255, 255);
    state->paused = 1;
    state->block_info[1].position = 0xABCDu;
    state->block_info[1].level = 0x12345u;
    state->output_ring[1][7] = 99;
    const int32_t samples_left = state->samples_left;
    const int32_t order = state->order;
    const int32_t row = state->row;
    const uint32_t elapsed = state->elapsed_ms;

    render_block(*state);
    EXPECT_EQ(state->write_index, 2);
    EXPECT_EQ(state->block_info[1].level.load(), 0u);
    EXPECT_EQ(state->block_info[1].position.load(), 0xABCDu);
    EXPECT_EQ(state->samples_left, samples_left);
    EXPECT_EQ(state->order, order);
    EXPECT_EQ(state->row, row);
    EXPECT_EQ(state->elapsed_ms.load(), elapsed);
    EXPECT_EQ(voice.position, 0);
    for (int16_t value : state->output_ring[1]) ASSERT_EQ(value, 0);
}

TEST(RenderBlock, EndOfANoLoopSongKeepsTheSongsFramesOfTheBlock) {
    XmSong song;
    song.patterns[0].rows = 1;
    song.speed = 1;
    song.patterns[0].set(0, 0, {49, 1, 0, 0, 0});
    XmInstrument square;
    square.samples.push_back(XmSample::looped(XmSample::pcm8({100, -100}), LOOP_FORWARD, 0, 2));
    song.instruments.push_back(square);
    auto state = quiet_song(song);
    state->no_loop = 1;
    state->output_ring[0][2 * 1000] = 1234;
    render_block(*state);  // one row of one 960-frame tick, then the end
    EXPECT_EQ(state->last_block_frames, 960);
    EXPECT_EQ(state->write_index, 1);
    EXPECT_NE(state->block_info[0].level.load(), 0u);
    bool sounding = false;
    for (int i = 0; i < 2 * 960; ++i) sounding = sounding || state->output_ring[0][i] != 0;
    EXPECT_TRUE(sounding);
    for (int i = 2 * 960; i < 2 * BLOCK_FRAMES; ++i) ASSERT_EQ(state->output_ring[0][i], 0) << i;
}

}  // namespace
}  // namespace tolka
