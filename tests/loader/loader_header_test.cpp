// The song header, the title, the patterns and the records set up at load.
#include <gtest/gtest.h>

#include "player/song/tempo.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

LoadError load_error_of(const std::vector<uint8_t>& bytes) {
    LoadError error;
    try_load_xm(bytes, error);
    return error;
}

TEST(LoadSong, HeaderChecks) {
    struct Case {
        const char* what;
        void (*change)(XmSong&);
        LoadError expected;
    };
    const Case cases[] = {
        {"song length 0", [](XmSong& s) { s.song_length = 0; }, LoadError::song_length},
        {"song length 257", [](XmSong& s) { s.song_length = 257; }, LoadError::song_length},
        {"song length 256", [](XmSong& s) { s.song_length = 256; }, LoadError::none},
        {"pattern count 0", [](XmSong& s) { s.pattern_count = 0; }, LoadError::no_patterns},
        {"channels 0", [](XmSong& s) { s.channels = 0; }, LoadError::channel_count},
        {"channels 65", [](XmSong& s) { s.channels = 65; }, LoadError::channel_count},
        {"channels 64", [](XmSong& s) { s.channels = 64; }, LoadError::none},
        {"channel word 0x0100", [](XmSong& s) { s.channels = 0x0100; }, LoadError::channel_count},
    };
    for (const Case& c : cases) {
        XmSong song;
        c.change(song);
        EXPECT_EQ(load_error_of(write_xm(song)), c.expected) << c.what;
    }
}

TEST(LoadSong, CountWordsUseTheirLowByte) {
    XmSong song;
    song.channels = 0x0104;
    song.instrument_count = 256;
    song.instruments.resize(1);  // in the file, but the count says none
    auto state = load_xm(write_xm(song));
    EXPECT_EQ(state->song.channel_count, 4u);
    EXPECT_EQ(state->song.instrument_count, 0);
}

TEST(LoadSong, TitleKeepsOnlyPrintableBytes) {
    XmSong song;
    song.title = std::string("deep\t\xE9") + "blue\x7F\x1F" + "sea" + std::string(8, '\0');
    auto state = load_xm(write_xm(song));
    EXPECT_STREQ(state->title, "deepblue\x7Fsea");

    song.title = "twenty characters ok";
    song.song_length = 0;  // the title is copied before the checks
    LoadError error;
    state = try_load_xm(write_xm(song), error);
    EXPECT_EQ(error, LoadError::song_length);
    EXPECT_STREQ(state->title, "twenty characters ok");
}

TEST(LoadSong, HeaderSizeSetsWhereThePatternsStart) {
    XmSong song;
    song.header_size = 300;  // 24 bytes of padding after the order table
    song.patterns[0].rows = 5;
    auto state = load_xm(write_xm(song));
    EXPECT_EQ(state->song.pattern_table[0].rows, 5);
}

TEST(LoadSong, PlayedPatternsBeyondTheFilesCountAreEmptyRowsWithCells) {
    XmSong song;
    song.channels = 2;
    song.patterns.resize(6);
    song.orders = {0, 9, 3};
    auto state = load_xm(write_xm(song));
    ASSERT_EQ(state->song.pattern_count, 10);
    for (int p = 6; p < 10; ++p) {
        const Pattern& pattern = state->song.pattern_table[p];
        EXPECT_EQ(pattern.rows, 64);
        EXPECT_EQ(pattern.packed_size, 0);
        ASSERT_NE(pattern.cells, nullptr);
        for (int i = 0; i < 64 * 2; ++i) ASSERT_EQ(pattern.cells[i].note, 0);
    }

    // Entries past the song length are not played, so not counted.
    song.orders = {0, 1, 7};
    song.song_length = 2;
    state = load_xm(write_xm(song));
    EXPECT_EQ(state->song.pattern_count, 6);
    EXPECT_EQ(state->song.order_table[2], 7);
}

TEST(LoadSong, PatternRows) {
    struct Case {
        uint16_t rows;
        XmCellPacking packing;
        LoadError expected;
    };
    const Case cases[] = {
        {0, XmCellPacking::none, LoadError::none},
        {300, XmCellPacking::none, LoadError::none},
        {0, XmCellPacking::mask, LoadError::pattern_rows},
        {257, XmCellPacking::mask, LoadError::pattern_rows},
        {256, XmCellPacking::mask, LoadError::none},
        {1, XmCellPacking::raw, LoadError::none},
    };
    for (const Case& c : cases) {
        XmSong song;
        song.patterns[0].rows = c.rows;
        song.patterns[0].packing = c.packing;
        if (c.rows == 0 && c.packing != XmCellPacking::none) song.patterns[0].packed_size = 1;
        LoadError error;
        auto state = try_load_xm(write_xm(song), error);
        EXPECT_EQ(error, c.expected) << c.rows;
        if (error != LoadError::none) continue;
        const Pattern& pattern = state->song.pattern_table[0];
        EXPECT_EQ(pattern.rows, c.rows);
        EXPECT_EQ(pattern.cells == nullptr, c.packing == XmCellPacking::none) << c.rows;
    }
}

TEST(LoadSong, PackedCells) {
    XmSong song;
    song.channels = 3;
    song.instruments.resize(2);
    XmPattern& pattern = song.patterns[0];
    pattern.rows = 2;
    // Row 0: empty mask cell, note+instrument only, a raw cell with an
    // instrument beyond the count. Row 1: every field by mask, then two
    // cells with the mask bits for volume and parameter only.
    pattern.data = std::vector<uint8_t>{0x80, 0x83, 49, 2,    50,   3,    0x40, 0x0C, 0x20,  //
                                        0x9F, 97,   1,  0x10, 0x0F, 0x06, 0x84, 0x30, 0x90, 0x77};
    auto state = load_xm(write_xm(song));
    const PatternCell* cells = state->song.pattern_table[0].cells;
    const PatternCell expected[6] = {{0, 0, 0, 0, 0},           {49, 2, 0, 0, 0},
                                     {50, 0, 0x40, 0x0C, 0x20}, {97, 1, 0x10, 0x0F, 0x06},
                                     {0, 0, 0x30, 0, 0},        {0, 0, 0, 0, 0x77}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cells[i].note, expected[i].note) << i;
        EXPECT_EQ(cells[i].instrument, expected[i].instrument) << i;
        EXPECT_EQ(cells[i].volume, expected[i].volume) << i;
        EXPECT_EQ(cells[i].effect, expected[i].effect) << i;
        EXPECT_EQ(cells[i].param, expected[i].param) << i;
    }
}

TEST(LoadSong, WriterRoundTripsCellsInBothPackings) {
    for (XmCellPacking packing : {XmCellPacking::mask, XmCellPacking::raw}) {
        XmSong song;
        song.channels = 2;
        song.instruments.resize(3);
        song.patterns[0].packing = packing;
        song.patterns[0].set(0, 1, {61, 3, 0x20, 0x0E, 0x91}).set(63, 0, {97, 0, 0, 0, 0});
        auto state = load_xm(write_xm(song));
        const PatternCell* cells = state->song.pattern_table[0].cells;
        EXPECT_EQ(cells[1].note, 61);
        EXPECT_EQ(cells[1].instrument, 3);
        EXPECT_EQ(cells[1].param, 0x91);
        EXPECT_EQ(cells[63 * 2].note, 97);
    }
}

TEST(LoadSong, SetsUpTheRecordsAndTheSequencer) {
    XmSong song;
    song.channels = 3;
    song.speed = 0;
    song.bpm = 150;
    auto state = make_player_state();
    state->samples_left = 17;
    state->tick = 4;
    state->next_order = -1;
    state->global_volslide_memory = 9;
    const std::vector<uint8_t> bytes = write_xm(song);
    ASSERT_EQ(open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY), LoadError::none);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(state->channel_states[c].voice, &state->voices[2 * c]);
        EXPECT_EQ(state->voices[2 * c].step_int, 1u);
        EXPECT_EQ(state->voices[2 * c + 1].step_int, 0u);
        EXPECT_EQ(state->voices[2 * c].sample, nullptr);
        EXPECT_EQ(state->voices[2 * c + 1].sample, nullptr);
    }
    EXPECT_EQ(state->samples_per_tick, 800);
    EXPECT_EQ(state->speed, 0);
    EXPECT_EQ(state->global_volume, 64);
    EXPECT_EQ(state->samples_left, 0);
    EXPECT_EQ(state->tick, 0);
    EXPECT_EQ(state->next_order, 0);
    EXPECT_EQ(state->next_row, 0);
    EXPECT_EQ(state->global_volslide_memory, 0);
}

TEST(SetTempo, FramesPerTick) {
    auto state = make_player_state();
    for (auto [bpm, frames] : {std::pair{125, 960}, {32, 3750}, {0, 120000}, {255, 470}}) {
        set_tempo(*state, bpm);
        EXPECT_EQ(state->samples_per_tick, frames) << bpm;
    }
}

TEST(LoadSong, ReleaseDropsTheSong) {
    auto state = load_xm(write_xm(XmSong{}));
    ASSERT_TRUE(state->heap);
    release_song(*state);
    EXPECT_FALSE(state->heap);
    EXPECT_EQ(state->voices, nullptr);
    EXPECT_EQ(state->song.pattern_table, nullptr);
}

}  // namespace
}  // namespace tolka
