// Every song of the heroes sound tracks renders, played once, to its end or
// to ten minutes, without a fault under the sanitizers and with sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/player.h"
#include "player/song/loader.h"

namespace tolka {
namespace {

const char* const SONG_FOLDER = HEROES_SONG_FOLDER;
constexpr int MAX_BLOCKS = 10 * 60 * 48000 / BLOCK_FRAMES;

void mark_end(PlayerState& state) {
    state.song_ended.store(1);
}

class HeroesSong : public testing::TestWithParam<const char*> {};

TEST_P(HeroesSong, RendersToItsEndWithSound) {
    const std::string path = std::string(SONG_FOLDER) + GetParam() + ".xm";
    std::ifstream file(path, std::ios::binary);
    if (!file) GTEST_SKIP() << path << " is not installed (package heroes-sound-tracks)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    auto state = make_player_state();
    ASSERT_EQ(open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY), LoadError::none);
    state->no_loop = 1;
    state->on_song_end = mark_end;
    state->master_volume = MASTER_VOLUME_UNITY;

    int blocks = 0;
    int sounding_blocks = 0;
    uint32_t loudest = 0;
    for (; blocks < MAX_BLOCKS; ++blocks) {
        const int32_t index = state->write_index;
        render_block(*state);
        if (state->song_ended.load() != 0) break;
        const uint32_t level = state->block_info[index].level.load();
        const uint32_t louder = std::max(level >> 16, level & 0xFFFF);
        loudest = std::max(loudest, louder);
        if (louder != 0) ++sounding_blocks;
        const uint32_t position = state->block_info[index].position.load();
        ASSERT_LT(position >> 16, state->song.song_length) << "block " << blocks;
    }
    EXPECT_GT(blocks, 100);
    EXPECT_GT(sounding_blocks, blocks / 2);
    EXPECT_GT(loudest, 256u);
}

INSTANTIATE_TEST_SUITE_P(All, HeroesSong,
                         testing::Values("endscroll", "heroes01", "heroes02", "heroes03",
                                         "heroes04", "heroes05", "heroes06", "heroes07", "heroes08",
                                         "heroes09", "heroes10", "intro", "menu"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace tolka
