// The thirteen real songs of the heroes-sound-tracks package: each loads
// from a file and from memory alike, and the loaded model holds the
// invariants that the sequencer and mixer rely on. One of them, cut short or
// with single bytes changed, loads or is refused without any memory fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "player/player.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

const std::string SONG_FOLDER = HEROES_SONG_FOLDER;
const char* const SONG_NAMES[] = {"endscroll.xm", "heroes01.xm", "heroes02.xm", "heroes03.xm",
                                  "heroes04.xm",  "heroes05.xm", "heroes06.xm", "heroes07.xm",
                                  "heroes08.xm",  "heroes09.xm", "heroes10.xm", "intro.xm",
                                  "menu.xm"};

std::vector<uint8_t> read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_title(const PlayerState& state) {
    const size_t length = strnlen(state.title, sizeof state.title);
    ASSERT_LE(length, 20u);
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(state.title[i]);
        EXPECT_TRUE(byte >= 0x20 && byte <= 0x7F) << "title byte " << i;
    }
}

void check_sample(const Sample& sample) {
    const uint32_t end = sample.loop_start + sample.loop_length;
    ASSERT_LE(uint64_t{sample.loop_start} + sample.loop_length, sample.length);
    ASSERT_LT(sample.length, 1u << 22);
    if (sample.loop_type == LOOP_NONE) {
        EXPECT_EQ(sample.loop_start, 0u);
        EXPECT_EQ(sample.loop_length, sample.length);
    } else {
        EXPECT_GT(sample.loop_length, 0u);
    }
    if (sample.loop_type == LOOP_FORWARD) {
        EXPECT_EQ(sample.data[end], sample.data[sample.loop_start]);
    }
    if (sample.loop_type == LOOP_PINGPONG) {
        EXPECT_EQ(sample.data[end], sample.data[end - 1]);
    }
    const bool first_guard_used =
        ((sample.loop_type == LOOP_FORWARD || sample.loop_type == LOOP_PINGPONG) &&
         end == sample.length) ||
        (sample.packing == PACKED_4BIT && sample.length % 2 == 1);
    if (!first_guard_used) {
        EXPECT_EQ(sample.data[sample.length], 0);
    }
    EXPECT_EQ(sample.data[sample.length + 1], 0);
    EXPECT_EQ(sample.data[sample.length + 2], 0);
}

void check_song(const PlayerState& state) {
    const Song& song = state.song;
    check_title(state);
    ASSERT_GE(song.channel_count, 1u);
    ASSERT_LE(song.channel_count, 64u);
    ASSERT_GE(song.song_length, 1);
    ASSERT_LE(song.song_length, 256);
    const uint8_t highest =
        *std::max_element(song.order_table, song.order_table + song.song_length);
    EXPECT_GE(song.pattern_count, highest + 1);
    for (uint32_t p = 0; p < song.pattern_count; ++p) {
        const Pattern& pattern = song.pattern_table[p];
        if (pattern.cells == nullptr) continue;
        ASSERT_GE(pattern.rows, 1);
        ASSERT_LE(pattern.rows, 256);
        for (uint32_t i = 0; i < pattern.rows * song.channel_count; ++i)
            ASSERT_LE(pattern.cells[i].instrument, song.instrument_count) << "pattern " << p;
    }
    for (uint32_t c = 0; c < song.channel_count; ++c)
        EXPECT_EQ(state.channel_states[c].voice, &state.voices[2 * c]);
    for (uint32_t i = 0; i < song.instrument_count; ++i) {
        const Instrument& instrument = song.instruments[i];
        EXPECT_LE(instrument.volume_point_count, MAX_ENVELOPE_POINTS);
        EXPECT_LE(instrument.panning_point_count, MAX_ENVELOPE_POINTS);
        for (const Sample* sample : instrument.samples)
            if (sample != nullptr) check_sample(*sample);
    }
}

// Same song model, whichever source it came through.
void expect_same_song(const PlayerState& a, const PlayerState& b) {
    ASSERT_EQ(a.song.pattern_count, b.song.pattern_count);
    ASSERT_EQ(a.song.instrument_count, b.song.instrument_count);
    EXPECT_STREQ(a.title, b.title);
    for (uint32_t p = 0; p < a.song.pattern_count; ++p) {
        const Pattern& x = a.song.pattern_table[p];
        const Pattern& y = b.song.pattern_table[p];
        ASSERT_EQ(x.rows, y.rows);
        ASSERT_EQ(x.cells == nullptr, y.cells == nullptr);
        if (x.cells != nullptr) {
            ASSERT_EQ(std::memcmp(x.cells, y.cells, x.rows * a.song.channel_count * 5), 0) << p;
        }
    }
    for (uint32_t i = 0; i < a.song.instrument_count; ++i) {
        for (int s = 0; s < MAX_SAMPLES_PER_INSTRUMENT; ++s) {
            const Sample* x = a.song.instruments[i].samples[s];
            const Sample* y = b.song.instruments[i].samples[s];
            ASSERT_EQ(x == nullptr, y == nullptr);
            if (x == nullptr) continue;
            ASSERT_EQ(x->length, y->length);
            ASSERT_EQ(std::memcmp(x->data, y->data, 2 * (size_t{x->length} + 3)), 0)
                << "instrument " << i << " sample " << s;
        }
    }
}

class RealSong : public ::testing::TestWithParam<const char*> {};

TEST_P(RealSong, LoadsFromFileAndMemoryWithItsInvariants) {
    const std::string path = SONG_FOLDER + GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
    auto from_file = make_player_state();
    ASSERT_EQ(open_song(*from_file, path.c_str(), 0, SOURCE_FILE), LoadError::none);
    check_song(*from_file);

    const std::vector<uint8_t> bytes = read_whole(path);
    auto from_memory = load_xm(bytes);
    ASSERT_TRUE(from_memory->heap);
    expect_same_song(*from_file, *from_memory);
}

INSTANTIATE_TEST_SUITE_P(HeroesSongs, RealSong, ::testing::ValuesIn(SONG_NAMES),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

class DamagedSong : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = SONG_FOLDER + "intro.xm";
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
        original_ = read_whole(path);
    }
    // Either refused, or loaded with a model the player can use.
    void load_or_refuse(const std::vector<uint8_t>& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        LoadError error;
        auto state = try_load_xm(bytes, error);
        if (error == LoadError::none) check_song(*state);
    }
    std::vector<uint8_t> original_;
};

TEST_F(DamagedSong, CutAtEvenlySpreadLengths) {
    for (size_t k = 0; k < 500; ++k) {
        const size_t length = original_.size() * k / 500;
        std::vector<uint8_t> cut(original_.begin(), original_.begin() + length);
        load_or_refuse(cut, "cut at " + std::to_string(length));
    }
}

TEST_F(DamagedSong, SingleByteChanges) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<size_t> position(0, original_.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    std::vector<uint8_t> changed = original_;
    for (int i = 0; i < 500; ++i) {
        const size_t at = position(random);
        changed[at] = static_cast<uint8_t>(value(random));
        load_or_refuse(changed, "byte " + std::to_string(at));
        changed[at] = original_[at];
    }
}

}  // namespace
}  // namespace tolka
