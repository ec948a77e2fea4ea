// The song-length scan on tiny songs with exact frame counts, checked
// against what render_block produces, and on the heroes songs against xmp.
#include "player/sequencing/song_length.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/interrupt.h"
#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/song/loader.h"
#include "tests/sequencer/song_rig.h"
#include "tests/support/mod_writer.h"

namespace tolka {
namespace {

constexpr uint64_t TICK = 960;  // frames per tick at 125 BPM
constexpr uint64_t ROW = 6 * TICK;
constexpr uint8_t FX_B = 0x0B, FX_D = 0x0D, FX_E = 0x0E, FX_F = 0x0F;

// A 4-channel MOD playing `orders` empty patterns, one per order.
ModSong mod_song_of(uint8_t orders) {
    ModSong song;
    song.orders.clear();
    for (uint8_t o = 0; o < orders; ++o) song.orders.push_back(o);
    song.patterns.resize(orders);
    return song;
}

XmSong song_of(std::vector<uint16_t> pattern_rows, std::vector<uint8_t> orders,
               uint16_t channels = 1) {
    XmSong song;
    song.channels = channels;
    song.orders = std::move(orders);
    song.patterns.clear();
    for (uint16_t rows : pattern_rows) song.patterns.emplace_back().rows = rows;
    return song;
}

// A case's song as its file's bytes, written by the XM or the MOD writer.
struct SongFile {
    std::vector<uint8_t> bytes;
    SongFile(const XmSong& song) : bytes(write_xm(song)) {}    // NOLINT: implicit on purpose
    SongFile(const ModSong& song) : bytes(write_mod(song)) {}  // NOLINT: implicit on purpose
};

// The frames that render_block produces for a no-loop song up to its end.
uint64_t rendered_frames(const SongFile& song) {
    auto state = load_xm(song.bytes);
    state->no_loop = 1;
    state->on_song_end = [](PlayerState& s) { s.song_ended.store(1); };
    uint64_t frames = 0;
    for (int block = 0; block < 100000; ++block) {
        render_block(*state);
        if (state->song_ended.load() != 0) return frames + uint64_t(state->last_block_frames);
        frames += BLOCK_FRAMES;
    }
    return 0;
}

struct Case {
    const char* name;
    SongFile song;
    SongEnd end;
    uint64_t frames;
    int32_t loop_order = 0;
    int32_t loop_row = 0;
    uint64_t loop_frames = 0;
    bool no_loop = true;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back({"plain end", song_of({4}, {0}), SongEnd::stops, 4 * ROW});

    XmSong back_to_start = song_of({2, 2}, {0, 1});
    back_to_start.patterns[1].set(1, 0, {0, 0, 0, FX_B, 0});
    all.push_back({"B back to order 0", back_to_start, SongEnd::loops, 4 * ROW, 0, 0, 0});

    XmSong to_middle = song_of({2, 2, 2}, {0, 1, 2});
    to_middle.patterns[2].set(1, 0, {0, 0, 0, FX_B, 1});
    all.push_back({"B to the middle", to_middle, SongEnd::loops, 6 * ROW, 1, 0, 2 * ROW});

    // Order 0 breaks at its row 1 to row 2 of order 1, which ends the pass.
    XmSong break_on = song_of({4, 4}, {0, 1, 1});
    break_on.patterns[0].set(1, 0, {0, 0, 0, FX_D, 0x02});
    all.push_back({"D into a later order", break_on, SongEnd::stops, 8 * ROW});

    // Channel 0 plays rows 0-1 three times inside channel 1's loop over rows
    // 0-3, which plays twice: 2 x (3 x 2 + 2) rows, and no song loop.
    XmSong nested = song_of({4}, {0}, 2);
    nested.patterns[0]
        .set(0, 0, {0, 0, 0, FX_E, 0x60})
        .set(1, 0, {0, 0, 0, FX_E, 0x62})
        .set(0, 1, {0, 0, 0, FX_E, 0x60})
        .set(3, 1, {0, 0, 0, FX_E, 0x61});
    all.push_back({"E6x nested across channels", nested, SongEnd::stops, 16 * ROW});

    XmSong delayed = song_of({2}, {0});
    delayed.patterns[0].set(0, 0, {0, 0, 0, FX_E, 0xE2});  // row 0 lasts 3 x 6 ticks
    all.push_back({"EEx delay", delayed, SongEnd::stops, 24 * TICK});

    // Speed 3 and 150 BPM (800 frames) on row 0, back to 125 BPM on row 1.
    XmSong timing = song_of({2}, {0}, 2);
    timing.patterns[0]
        .set(0, 0, {0, 0, 0, FX_F, 0x03})
        .set(0, 1, {0, 0, 0, FX_F, 0x96})
        .set(1, 0, {0, 0, 0, FX_F, 0x7D});
    all.push_back({"F speed and tempo mid-song", timing, SongEnd::stops, 3 * 800 + 3 * TICK});

    // F00 plays one row per tick from there on.
    XmSong speed_zero = song_of({4}, {0});
    speed_zero.patterns[0].set(1, 0, {0, 0, 0, FX_F, 0x00});
    all.push_back({"speed 0", speed_zero, SongEnd::stops, ROW + 3 * TICK});

    XmSong same_row = song_of({4}, {0});
    same_row.patterns[0].set(0, 0, {0, 0, 0, FX_B, 0});
    all.push_back({"jump to the same row", same_row, SongEnd::loops, ROW, 0, 0, 0});

    // Rows that set the speed or the tempo, or stand for a row past the
    // pattern's end, are recognised on the first repeat, not a row later.
    XmSong own_speed = song_of({2, 2}, {0, 1});
    own_speed.patterns[0].set(0, 0, {0, 0, 0, FX_F, 0x03});
    own_speed.patterns[1].set(1, 0, {0, 0, 0, FX_B, 0});
    all.push_back({"B back to a row that sets the speed", own_speed, SongEnd::loops, 12 * TICK});

    XmSong own_tempo = song_of({2, 2}, {0, 1});
    own_tempo.patterns[0].set(0, 0, {0, 0, 0, FX_F, 0x96});  // 150 BPM: 800 frames a tick
    own_tempo.patterns[1].set(1, 0, {0, 0, 0, FX_B, 0});
    all.push_back({"B back to a row that sets the tempo", own_tempo, SongEnd::loops, 24 * 800});

    XmSong past_end = song_of({2, 2}, {0, 1});
    past_end.patterns[1].set(1, 0, {0, 0, 0, FX_D, 0x10});  // order 0 has no row 10: row 0
    all.push_back({"D past the pattern's end", past_end, SongEnd::loops, 4 * ROW});

    XmSong restart = song_of({1, 2}, {0, 1});
    restart.restart = 1;
    Case looping{"restart when looping", restart, SongEnd::loops, 3 * ROW, 1, 0, ROW};
    looping.no_loop = false;
    all.push_back(looping);

    // MOD: 64-row patterns. A break left of a jump is undone by the jump
    // (row 0 of the jump's order); one right of it picks the row there.
    ModSong break_then_jump = mod_song_of(3);
    break_then_jump.patterns[0].set(0, 0, {0, 0, FX_D, 0x10}).set(0, 1, {0, 0, FX_B, 2});
    all.push_back({"MOD: D left of B", break_then_jump, SongEnd::stops, 65 * ROW});
    ModSong jump_then_break = mod_song_of(3);
    jump_then_break.patterns[0].set(0, 0, {0, 0, FX_B, 2}).set(0, 1, {0, 0, FX_D, 0x10});
    all.push_back({"MOD: B left of D", jump_then_break, SongEnd::stops, 55 * ROW});
    // F00 is no speed 0 in a MOD: the song keeps its speed.
    ModSong speed_kept = mod_song_of(1);
    speed_kept.patterns[0].set(1, 0, {0, 0, FX_F, 0x00});
    all.push_back({"MOD: F00 ignored", speed_kept, SongEnd::stops, 64 * ROW});
    // A pattern loop over rows 0-1 played twice, then a jump back.
    ModSong looped = mod_song_of(1);
    looped.patterns[0].set(1, 0, {0, 0, FX_E, 0x61}).set(63, 1, {0, 0, FX_B, 0});
    all.push_back({"MOD: E6x then B back", looped, SongEnd::loops, 66 * ROW, 0, 0, 0});
    return all;
}

TEST(SongLength, TinySongsPlayedOnce) {
    for (const Case& c : cases()) {
        auto state = load_xm(c.song.bytes);
        const SongLength length = measure_song_length(*state, c.no_loop);
        EXPECT_EQ(length.end, c.end) << c.name;
        EXPECT_EQ(length.frames, c.frames) << c.name;
        if (c.end == SongEnd::loops) {
            EXPECT_EQ(length.loop_order, c.loop_order) << c.name;
            EXPECT_EQ(length.loop_row, c.loop_row) << c.name;
            EXPECT_EQ(length.loop_frames, c.loop_frames) << c.name;
        } else {
            EXPECT_EQ(rendered_frames(c.song), c.frames) << c.name << ": the renderer differs";
        }
    }
}

TEST(SongLength, StopsAtItsBoundsWithNoEndFound) {
    XmSong long_song = song_of({64}, {0, 0, 0});
    auto state = load_xm(write_xm(long_song));
    SongLengthLimits rows_limit;
    rows_limit.max_rows = 10;
    const SongLength by_rows = measure_song_length(*state, true, rows_limit);
    EXPECT_EQ(by_rows.end, SongEnd::unknown);
    EXPECT_EQ(by_rows.frames, 10 * ROW);
    SongLengthLimits time_limit;
    time_limit.max_frames = 5 * TICK;
    const SongLength by_time = measure_song_length(*state, true, time_limit);
    EXPECT_EQ(by_time.end, SongEnd::unknown);
    EXPECT_LE(by_time.frames, 6 * TICK);
    EXPECT_EQ(measure_song_length(*state, true).frames, 3 * 64 * ROW);  // the state is unchanged
}

// At the highest tempo a tick is one frame: 256 orders of 256 rows of 31 x 16
// ticks in 64 channels would be 2 x 10^9 steps in two hours of song time. The
// work bound ends the scan first.
TEST(SongLength, WorkBoundsAHostileSong) {
    XmSong song = song_of({256}, std::vector<uint8_t>(256, 0), 64);
    song.bpm = 65535;
    song.speed = 31;
    for (uint16_t row = 0; row < 256; ++row) song.patterns[0].set(row, 0, {0, 0, 0, FX_E, 0xEF});
    auto state = load_xm(write_xm(song));
    const SongLength length = measure_song_length(*state, true);
    EXPECT_EQ(length.end, SongEnd::unknown);
    const uint64_t ticks = SongLengthLimits{}.max_work / 64;
    EXPECT_EQ(length.frames, ticks * uint64_t(state->samples_per_tick));
}

#ifndef _WIN32
// A Ctrl-C or SIGTERM that the tool caught ends the scan at once. The flag
// stays set for the process, so a child process takes it. (The tools that
// catch signals are Linux programs.)
TEST(SongLength, AnInterruptEndsTheScan) {
    auto state = load_xm(write_xm(song_of({64}, {0, 0, 0})));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        catch_interrupts();
        raise(SIGTERM);
        const SongLength length = measure_song_length(*state, true);
        _exit(length.end == SongEnd::unknown && length.frames == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the scan went on after the signal";
}
#endif

// E5 writes the sample's finetune: a scan before the render changes nothing.
TEST(SongLength, LeavesTheSongAsTheRendererFindsIt) {
    XmSong song = song_of({2}, {0});
    song.instruments.push_back(plain_instrument());
    song.patterns[0].set(0, 0, {49, 1, 0, FX_E, 0x5F}).set(1, 0, {49, 1, 0, 0, 0});
    auto render_checksum = [&](bool scan_first) {
        auto state = load_xm(write_xm(song));
        state->master_volume = MASTER_VOLUME_UNITY;
        if (scan_first) measure_song_length(*state, true);
        uint64_t sum = 0;
        for (int block = 0; block < 8; ++block) {
            const int32_t index = state->write_index;
            render_block(*state);
            for (int16_t v : state->output_ring[index]) sum = sum * 31 + uint16_t(v);
        }
        return sum;
    };
    EXPECT_EQ(render_checksum(true), render_checksum(false));
}

// xmp's played-once lengths of the heroes songs (48000 Hz, measured once
// with `xmp -f 48000 -o out.raw SONG`: bytes / 4).
struct HeroesLength {
    const char* name;
    uint64_t xmp_frames;
};

class HeroesSongLength : public testing::TestWithParam<HeroesLength> {};

TEST_P(HeroesSongLength, AgreesWithXmpWithinOneTick) {
    const std::string path = std::string(HEROES_SONG_FOLDER) + GetParam().name + ".xm";
    std::ifstream file(path, std::ios::binary);
    if (!file) GTEST_SKIP() << path << " is not installed (package heroes-sound-tracks)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    auto state = make_player_state();
    ASSERT_EQ(open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY), LoadError::none);
    const SongLength length = measure_song_length(*state, true);
    ASSERT_NE(length.end, SongEnd::unknown);
    // One tick at the song's starting tempo.
    const double tick = state->samples_per_tick;
    EXPECT_NEAR(double(length.frames), double(GetParam().xmp_frames), tick)
        << "played once: " << length.frames / 48000.0 << " s, xmp "
        << GetParam().xmp_frames / 48000.0 << " s";
}

INSTANTIATE_TEST_SUITE_P(
    All, HeroesSongLength,
    testing::Values(HeroesLength{"endscroll", 7147712}, HeroesLength{"heroes01", 7941024},
                    HeroesLength{"heroes02", 8964480}, HeroesLength{"heroes03", 4763520},
                    HeroesLength{"heroes04", 6308352}, HeroesLength{"heroes05", 9676800},
                    HeroesLength{"heroes06", 8256768}, HeroesLength{"heroes07", 8316672},
                    HeroesLength{"heroes08", 4849920}, HeroesLength{"heroes09", 5265408},
                    HeroesLength{"heroes10", 6252672}, HeroesLength{"intro", 1078963},
                    HeroesLength{"menu", 5119488}),
    [](const testing::TestParamInfo<HeroesLength>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolka
