// The format table's reading of a song's first bytes, and the MOD loader:
// tags and channel counts, header fields, cells, samples and refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "player/formats/format_table.h"
#include "tests/support/mod_writer.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

std::vector<uint8_t> probe_of(std::vector<uint8_t> bytes) {
    bytes.resize(FORMAT_PROBE_BYTES, 0);
    return bytes;
}

const char* detected_name(const std::vector<uint8_t>& bytes) {
    const FormatRow* row = detect_song_format(probe_of(bytes).data());
    return row == nullptr ? "none" : row->name;
}

ModSong song_with_tag(const char* tag, uint32_t channels) {
    ModSong song;
    song.tag = tag;
    song.channels = channels;
    song.samples.push_back(ModSample::looped({0, 40, 0, -40}, 0, 4));
    return song;
}

TEST(ModFormat, FirstBytesTellTheFormat) {
    ModSong untagged = song_with_tag("", 4);
    std::vector<uint8_t> text(700, 'a');
    std::vector<uint8_t> untagged_with_big_order = write_mod(untagged);
    untagged_with_big_order[472 + 5] = 64;  // an order entry no 15-sample song has
    ModSong silent_untagged = untagged;
    silent_untagged.samples.clear();  // no sample has a length
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"XM", write_xm(XmSong{}), "XM"},
        {"M.K.", write_mod(song_with_tag("M.K.", 4)), "MOD"},
        {"8CHN", write_mod(song_with_tag("8CHN", 8)), "MOD"},
        {"untagged 15-sample", write_mod(untagged), "MOD"},
        {"untagged, order 64", untagged_with_big_order, "none"},
        {"untagged, no sample data", write_mod(silent_untagged), "none"},
        {"text", text, "none"},
        {"zeros", std::vector<uint8_t>(2000, 0), "none"},
    };
    for (const auto& c : cases) EXPECT_STREQ(detected_name(c.bytes), c.expected) << c.what;
}

TEST(ModLoader, TagsGiveTheChannelCount) {
    const struct {
        const char* tag;
        uint32_t channels;
    } cases[] = {
        {"M.K.", 4}, {"M!K!", 4},  {"FLT4", 4},  {"6CHN", 6}, {"OKTA", 8},
        {"CD81", 8}, {"12CH", 12}, {"32CH", 32}, {"TDZ3", 3}, {"1CHN", 1},
    };
    for (const auto& c : cases) {
        auto state = load_mod_bytes(write_mod(song_with_tag(c.tag, c.channels)));
        EXPECT_EQ(state->song.channel_count, c.channels) << c.tag;
        EXPECT_EQ(state->song.format, SongFormat::mod) << c.tag;
    }
}

TEST(ModLoader, Refusals) {
    const struct {
        const char* what;
        void (*change)(ModSong&);
        LoadError expected;
    } cases[] = {
        {"song length 0", [](ModSong& s) { s.song_length = 0; }, LoadError::mod_song_length},
        {"song length 129", [](ModSong& s) { s.song_length = 129; }, LoadError::mod_song_length},
        {"song length 128", [](ModSong& s) { s.song_length = 128; }, LoadError::none},
        {"33 channels",
         [](ModSong& s) {
             s.tag = "33CH";
             s.channels = 33;
         },
         LoadError::mod_channel_count},
        {"99 channels",
         [](ModSong& s) {
             s.tag = "99CH";
             s.channels = 99;
         },
         LoadError::mod_channel_count},
    };
    for (const auto& c : cases) {
        ModSong song = song_with_tag("M.K.", 4);
        c.change(song);
        LoadError error;
        try_load_mod_bytes(write_mod(song), error);
        EXPECT_EQ(error, c.expected) << c.what;
    }
}

TEST(ModLoader, HeaderOrdersAndCells) {
    ModSong song = song_with_tag("M.K.", 4);
    song.title = "amiga\x01tune";
    song.orders = {1, 0, 1};
    song.restart = 1;
    song.patterns.resize(2);
    song.patterns[1].set(3, 2, {MOD_C2, 1, 0xE, 0x93}).set(63, 3, {MOD_C3, 0, 0xF, 0x7D});
    song.patterns[1].set(5, 0, {0, 0, 0xE, 0x5F}).set(6, 0, {0, 0, 0xE, 0x51});
    auto state = load_mod_bytes(write_mod(song));
    const Song& model = state->song;
    EXPECT_STREQ(state->title, "amigatune");
    EXPECT_STREQ(state->tracker_name, "ProTracker");
    EXPECT_EQ(model.song_length, 3);
    EXPECT_EQ(model.restart_position, 1);
    EXPECT_EQ(model.pattern_count, 2);
    EXPECT_EQ(model.instrument_count, 31);
    EXPECT_EQ(model.default_speed, 6);
    EXPECT_EQ(model.default_bpm, 125);
    EXPECT_EQ(model.flags & LINEAR_PERIODS, 0);
    const PatternCell& delayed = model.pattern_table[1].cells[3 * 4 + 2];
    EXPECT_EQ(delayed.note, MOD_C2);
    EXPECT_EQ(delayed.instrument, 1);
    EXPECT_EQ(delayed.effect, 0xE);
    EXPECT_EQ(delayed.param, 0x93);
    EXPECT_EQ(model.pattern_table[1].cells[63 * 4 + 3].note, MOD_C3);
    // E5x's signed nibble is stored as the XM tracker reads it (x - 8).
    EXPECT_EQ(model.pattern_table[1].cells[5 * 4].param, 0x57);  // -1
    EXPECT_EQ(model.pattern_table[1].cells[6 * 4].param, 0x59);  // +1

    song.restart = 3;  // at or past the length: the song restarts at 0
    EXPECT_EQ(load_mod_bytes(write_mod(song))->song.restart_position, 0);
}

TEST(ModLoader, PeriodsOffTheTableTakeTheNearestNote) {
    ModSong song = song_with_tag("M.K.", 4);
    song.patterns[0].set(0, 0, {0, 0, 0, 0, 430}).set(1, 0, {0, 0, 0, 0, 1712});
    song.patterns[0].set(2, 0, {0, 0, 0, 0, 57}).set(3, 0, {0, 0, 0, 0, 4000});
    auto state = load_mod_bytes(write_mod(song));
    const PatternCell* cells = state->song.pattern_table[0].cells;
    EXPECT_EQ(cells[0].note, MOD_C2);
    EXPECT_EQ(cells[4].note, MOD_C1 - 12);
    EXPECT_EQ(cells[8].note, MOD_C3 + 23);  // B-4, the last note kept
    EXPECT_EQ(cells[12].note, MOD_C1 - 12);
}

TEST(ModLoader, SamplesBecomeOneSampleInstruments) {
    ModSong song = song_with_tag("M.K.", 4);
    ModSample& sample = song.samples[0];
    sample.values = {10, -20, 30, -40, 50, -60};
    sample.volume = 70;  // above 64: heard at 64
    sample.finetune = -3;
    sample.loop_start = 2;
    sample.loop_length = 4;
    ModSample unlooped;
    unlooped.values = {1, 2, 3};
    song.samples.push_back(unlooped);
    auto state = load_mod_bytes(write_mod(song));
    const Sample& first = *state->song.instruments[0].samples[0];
    EXPECT_EQ(first.length, 6u);
    EXPECT_EQ(first.volume, 64);
    EXPECT_EQ(first.finetune, -3 * 16);
    EXPECT_EQ(first.loop_type, LOOP_FORWARD);
    EXPECT_EQ(first.loop_start, 2u);
    EXPECT_EQ(first.loop_length, 4u);
    EXPECT_EQ(first.data[1], -20 * 256);
    EXPECT_EQ(first.data[5], -60 * 256);
    EXPECT_EQ(first.data[6], first.data[2]);  // the wrap frame
    const Sample& second = *state->song.instruments[1].samples[0];
    EXPECT_EQ(second.length, 4u);  // padded to whole words
    EXPECT_EQ(second.loop_type, LOOP_NONE);
    EXPECT_EQ(second.data[2], 3 * 256);
    EXPECT_EQ(state->song.instruments[30].samples[0]->length, 0u);
}

TEST(ModLoader, LoopStartInBytesIsHalvedWhenThatFits) {
    ModSong song = song_with_tag("M.K.", 4);
    song.samples[0] = ModSample::looped(std::vector<int8_t>(100, 5), 0, 20);
    song.samples[0].loop_start_words = 80;  // 160 frames: past the end; 80 fits
    auto state = load_mod_bytes(write_mod(song));
    EXPECT_EQ(state->song.instruments[0].samples[0]->loop_start, 80u);
}

TEST(ModLoader, CutFileReadsItsMissingBytesAsZeros) {
    ModSong song = song_with_tag("M.K.", 4);
    song.samples[0].values.assign(1000, 9);
    std::vector<uint8_t> bytes = write_mod(song);
    bytes.resize(bytes.size() - 500);
    auto state = load_mod_bytes(bytes);
    const Sample& sample = *state->song.instruments[0].samples[0];
    EXPECT_EQ(sample.data[0], 9 * 256);
    EXPECT_EQ(sample.data[999], 0);
}

TEST(ModLoader, SplitPatternsJoinTheirHalves) {
    ModSong song;
    song.tag = "FLT8";
    song.channels = 4;  // written as 4-channel halves
    song.orders = {0, 2};
    song.patterns.resize(4);
    song.patterns[2].set(5, 1, {MOD_C2, 0, 0, 0});
    song.patterns[3].set(5, 3, {MOD_C3, 0, 0, 0});
    auto state = load_mod_bytes(write_mod(song));
    const Song& model = state->song;
    EXPECT_EQ(model.channel_count, 8u);
    EXPECT_EQ(model.order_table[1], 1);
    EXPECT_EQ(model.pattern_count, 2);
    EXPECT_EQ(model.pattern_table[1].cells[5 * 8 + 1].note, MOD_C2);
    EXPECT_EQ(model.pattern_table[1].cells[5 * 8 + 7].note, MOD_C3);
}

}  // namespace
}  // namespace tolka
