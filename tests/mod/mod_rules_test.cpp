// The MOD rule set on tiny songs from the MOD writer, stepped tick by tick:
// slides without memory and within the Amiga's period limits, the speed
// and tempo rule, and the channels' panning.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "player/player.h"
#include "player/sequencing/sequencer.h"
#include "tests/support/mod_writer.h"

namespace tolka {
namespace {

constexpr uint8_t SPEED = 0xF;
constexpr uint8_t EXTENDED = 0xE;

struct ModRun {
    std::unique_ptr<PlayerState> state;

    explicit ModRun(const ModSong& song, uint8_t separation_cut = 0) {
        const std::vector<uint8_t> bytes = write_mod(song);
        state = make_player_state();
        state->separation_cut = separation_cut;
        const LoadError error = open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY);
        EXPECT_EQ(error, LoadError::none) << load_error_text(error);
    }

    Channel& channel(int c = 0) { return state->channel_states[c]; }

    // `field` after each of `ticks` ticks.
    std::vector<int32_t> trace(int ticks, const std::function<int32_t(PlayerState&)>& field) {
        std::vector<int32_t> values;
        for (int i = 0; i < ticks; ++i) {
            EXPECT_TRUE(sequencer_step(*state));
            values.push_back(field(*state));
        }
        return values;
    }
};

// Speed 3; a looped sample at volume 64 on channel 0.
ModSong three_tick_song() {
    ModSong song;
    song.samples.push_back(ModSample::looped({0, 50, 100, 50, 0, -50, -100, -50}, 0, 8));
    song.patterns[0].set(0, 3, {0, 0, SPEED, 3});
    return song;
}

int32_t period(PlayerState& state) {
    return state.channel_states[0].pitch.period;
}

int32_t volume(PlayerState& state) {
    return state.channel_states[0].volume.value;
}

// Two rows of three ticks: row 0's cell, then row 1's effect alone.
TEST(ModRules, SlidesHaveNoMemoryAndStopAtTheAmigaLimits) {
    const struct {
        const char* what;
        ModCell first;
        ModCell second;
        int32_t (*field)(PlayerState&);
        std::vector<int32_t> expected;
    } cases[] = {
        {"1xx, then 100 slides no more",
         {MOD_C2, 1, 0x1, 2},
         {0, 0, 0x1, 0},
         period,
         {1712, 1704, 1696, 1696, 1696, 1696}},
        {"2xx, then 200 slides no more",
         {MOD_C2, 1, 0x2, 2},
         {0, 0, 0x2, 0},
         period,
         {1712, 1720, 1728, 1728, 1728, 1728}},
        {"1xx stops at period 113",
         {MOD_C3, 1, 0x1, 0xFF},
         {0, 0, 0x1, 0xFF},
         period,
         {856, 452, 452, 452, 452, 452}},
        {"2xx stops at period 856",
         {MOD_C1, 1, 0x2, 0xFF},
         {0, 0, 0x2, 0x01},
         period,
         {3424, 3424, 3424, 3424, 3424, 3424}},
        {"E1x and E2x: fine, once a row, no memory",
         {MOD_C2, 1, EXTENDED, 0x13},
         {0, 0, EXTENDED, 0x10},
         period,
         {1700, 1700, 1700, 1700, 1700, 1700}},
        {"Axy, then A00 slides no more",
         {MOD_C2, 1, 0xA, 0x03},
         {0, 0, 0xA, 0},
         volume,
         {64, 61, 58, 58, 58, 58}},
        {"5xy's slide has no memory",
         {MOD_C2, 1, 0xA, 0x02},
         {0, 0, 0x5, 0},
         volume,
         {64, 62, 60, 60, 60, 60}},
        {"EBx, then EB0 slides no more",
         {MOD_C2, 1, EXTENDED, 0xB4},
         {0, 0, EXTENDED, 0xB0},
         volume,
         {60, 60, 60, 60, 60, 60}},
    };
    for (const auto& c : cases) {
        ModSong song = three_tick_song();
        song.patterns[0].set(0, 0, c.first).set(1, 0, c.second);
        ModRun run(song);
        EXPECT_EQ(run.trace(6, c.field), c.expected) << c.what;
    }
}

TEST(ModRules, SpeedBelow20TempoFrom20AndF00IsIgnored) {
    ModSong song = three_tick_song();
    song.patterns[0].set(1, 3, {0, 0, SPEED, 0}).set(2, 3, {0, 0, SPEED, 0x96});
    ModRun run(song);
    run.trace(3, period);  // row 0: speed 3
    EXPECT_EQ(run.state->speed, 3);
    run.trace(3, period);  // row 1: F00 leaves the speed
    EXPECT_EQ(run.state->speed, 3);
    run.trace(1, period);  // row 2: 150 BPM
    EXPECT_EQ(run.state->speed, 3);
    EXPECT_EQ(run.state->samples_per_tick, 48000 * 5 / (2 * 150));
}

int32_t voice_panning(const Channel& channel) {
    return channel.voice->panning;
}

TEST(ModRules, ChannelsPanLeftRightRightLeftAndKeepItAtAnInstrument) {
    ModSong song = three_tick_song();
    for (uint8_t c = 0; c < 4; ++c) song.patterns[0].set(1, c, {MOD_C2, 1, 0x8, 0x80});
    ModRun run(song);
    run.trace(4, period);  // into row 1: each channel's note, instrument and 880
    for (int c = 0; c < 4; ++c) {
        const int32_t side = c == 1 || c == 2 ? 255 : 0;
        EXPECT_EQ(run.channel(c).panning.value, side) << c;  // 8xx: not in 4 channels
        EXPECT_EQ(voice_panning(run.channel(c)), side) << c;
    }
}

TEST(ModRules, MultichannelSongsPanWith8xxAndE8xNarrowedByTheSeparation) {
    ModSong song = three_tick_song();
    song.tag = "8CHN";
    song.channels = 8;
    song.patterns[0].set(0, 4, {MOD_C2, 1, 0x8, 0x40}).set(0, 5, {MOD_C2, 1, EXTENDED, 0x8F});
    const struct {
        uint8_t separation_cut;
        int32_t left, right, set_40, set_e8f;
    } cases[] = {
        {0, 0, 255, 0x40, 255},
        {50, 64, 191, 96, 191},  // half the separation: halfway to the centre
        {100, 128, 128, 128, 128},
    };
    for (const auto& c : cases) {
        ModRun run(song, c.separation_cut);
        EXPECT_EQ(run.channel(0).panning.value, c.left);
        EXPECT_EQ(run.channel(6).panning.value, c.right);
        run.trace(1, period);
        EXPECT_EQ(run.channel(4).panning.value, c.set_40) << int{c.separation_cut};
        EXPECT_EQ(run.channel(5).panning.value, c.set_e8f) << int{c.separation_cut};
    }
}

}  // namespace
}  // namespace tolka
