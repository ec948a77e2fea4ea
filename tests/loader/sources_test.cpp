// The memory and resource sources, the shared seek and the zeros that stand
// in for bytes a source doesn't hold.
#include "player/song/sources.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/resources.h"
#include "player/player.h"
#include "player/song/loader.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

std::vector<uint8_t> counting_bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

struct MemorySource {
    std::vector<uint8_t> bytes = counting_bytes(100);
    std::unique_ptr<PlayerState> state = make_player_state();
    MemorySource() {
        select_source(*state, bytes.data(), bytes.size(), SOURCE_MEMORY);
        state->source_open(*state);
    }
    // Reads into a buffer that starts out full of 0xAA.
    std::vector<uint8_t> read(uint32_t count) {
        std::vector<uint8_t> out(count, 0xAA);
        state->source_read(*state, out.data(), count);
        return out;
    }
};

TEST(MemorySource, ReadPastTheEndCopiesWhatIsThereAndZeroFillsTheRest) {
    MemorySource source;
    source_seek(*source.state, 90, false);
    const std::vector<uint8_t> first = source.read(20);
    EXPECT_EQ(source.state->source_pos, 110);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first[i], 91 + i);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(first[i], 0) << i;

    EXPECT_EQ(source.read(3), std::vector<uint8_t>(3, 0));
    EXPECT_EQ(source.state->source_pos, 110);
}

TEST(MemorySource, ReadEndingExactlyAtTheEndCopiesAll) {
    MemorySource source;
    source_seek(*source.state, 60, false);
    const std::vector<uint8_t> got = source.read(40);
    EXPECT_EQ(got.front(), 61);
    EXPECT_EQ(got.back(), 100);
    EXPECT_EQ(source.state->source_pos, 100);
}

TEST(SourceSeek, TakesOnlyPositionsFromZeroToTheSize) {
    struct Case {
        int32_t start;
        int32_t offset;
        bool relative;
        int32_t expected;
    };
    const Case cases[] = {
        {50, 100, false, 100},  // exactly the size
        {50, 101, false, 50},  {50, -1, false, 50}, {50, 0, false, 0},  {50, 30, true, 80},
        {50, -50, true, 0},    {50, -51, true, 50}, {50, 51, true, 50},
    };
    for (const Case& c : cases) {
        MemorySource source;
        source.state->source_pos = c.start;
        source_seek(*source.state, c.offset, c.relative);
        EXPECT_EQ(source.state->source_pos, c.expected)
            << c.start << (c.relative ? " +" : " to ") << c.offset;
    }
}

TEST(FileSource, SeeksAnywhereUpToTheLargestSignedPosition) {
    auto state = make_player_state();
    select_source(*state, "/nonexistent/song.xm", 0, SOURCE_FILE);
    state->source_open(*state);
    EXPECT_EQ(state->source_size, 0xFFFFFFFFu);
    source_seek(*state, INT32_MAX, false);
    EXPECT_EQ(state->source_pos, INT32_MAX);
    source_seek(*state, -1, false);
    EXPECT_EQ(state->source_pos, INT32_MAX);
    source_seek(*state, 1, true);  // would pass 2^31 - 1
    EXPECT_EQ(state->source_pos, INT32_MAX);
    state->source_close(*state);
}

TEST(SourceSelection, MemoryBitWinsThenFileThenResource) {
    const struct {
        uint32_t flags;
        const SourceTriple* triple;
    } cases[] = {
        {SOURCE_MEMORY | SOURCE_FILE, &source_table[1]},
        {SOURCE_FILE | PLAY_NO_LOOP, &source_table[2]},
        {SOURCE_RESOURCE | PLAY_START_PAUSED, &source_table[0]},
    };
    for (const auto& c : cases) {
        auto state = make_player_state();
        select_source(*state, "x", 7, c.flags);
        EXPECT_EQ(state->source_read, c.triple->read) << c.flags;
        EXPECT_EQ(state->source_open, c.triple->open) << c.flags;
        EXPECT_EQ(state->source_pos, 0);
    }
}

TEST(ResourceSource, LoadsASongRegisteredByIdOrName) {
    const std::vector<uint8_t> song = write_xm(XmSong{});
    static int other_module;
    resource_register(nullptr, resource_id(7), song.data(), uint32_t(song.size()));
    resource_register(&other_module, "tune", song.data(), uint32_t(song.size()));

    auto state = make_player_state();
    EXPECT_EQ(open_song(*state, resource_id(7), 0, SOURCE_RESOURCE), LoadError::none);
    EXPECT_STREQ(state->title, "test song");
    EXPECT_EQ(open_song(*state, "tune", reinterpret_cast<uintptr_t>(&other_module), 0),
              LoadError::none);
    // Wrong module, unknown name, unknown id: nothing to read, so the song
    // length reads as 0.
    EXPECT_EQ(open_song(*state, "tune", 0, 0), LoadError::song_length);
    EXPECT_EQ(open_song(*state, resource_id(8), 0, 0), LoadError::song_length);
    EXPECT_FALSE(state->heap);

    resource_unregister(nullptr, resource_id(7));
    resource_unregister(&other_module, "tune");
    EXPECT_EQ(open_song(*state, resource_id(7), 0, 0), LoadError::song_length);
}

TEST(MissingSource, LeavesNoBytesOfAnEarlierReadBehind) {
    auto state = make_player_state();
    ASSERT_EQ(open_song(*state, nullptr, 0, SOURCE_MEMORY), LoadError::song_length);

    std::fill(std::begin(state->read_cache), std::end(state->read_cache), 0x41);
    std::vector<uint8_t> out(20000, 0xAA);
    select_source(*state, "/nonexistent/song.xm", 0, SOURCE_FILE);
    state->source_open(*state);
    state->source_read(*state, out.data(), uint32_t(out.size()));
    state->source_close(*state);
    EXPECT_EQ(out, std::vector<uint8_t>(20000, 0));
    EXPECT_EQ(open_song(*state, "/nonexistent/song.xm", 0, SOURCE_FILE), LoadError::song_length);
    EXPECT_STREQ(state->title, "");
}

}  // namespace
}  // namespace tolka
