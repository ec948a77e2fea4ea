// The MOD loader on any bytes, whatever their tag says, then 16 blocks of
// the MOD rule set playing what it loaded. The loaded song must keep to
// the limits the loader promises: at most 32 channels, cells naming only
// loaded instruments and notes of the model's range, loops inside their
// samples.
//
// Input: one control byte (bit 0: no-loop playback), then the song's bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "player/formats/mod/mod_format.h"
#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/player.h"
#include "player/rules/rule_sets.h"
#include "player/song/sources.h"

namespace tolka {
namespace {

constexpr int RENDER_BLOCKS = 16;
constexpr uint8_t HIGHEST_NOTE = 96;

void require(bool holds) {
    if (!holds) std::abort();
}

void check_limits(const PlayerState& state) {
    const Song& song = state.song;
    require(song.channel_count >= 1 && song.channel_count <= MOD_MAX_CHANNELS);
    require(song.song_length >= 1 && song.song_length <= 128);
    for (uint32_t p = 0; p < song.pattern_count; ++p) {
        const Pattern& pattern = song.pattern_table[p];
        for (uint32_t i = 0; i < uint32_t{pattern.rows} * song.channel_count; ++i) {
            require(pattern.cells[i].instrument <= song.instrument_count);
            require(pattern.cells[i].note <= HIGHEST_NOTE);
        }
    }
    for (uint32_t i = 0; i < song.instrument_count; ++i) {
        const Sample& sample = *song.instruments[i].samples[0];
        require(uint64_t{sample.loop_start} + sample.loop_length <= sample.length);
    }
}

void mark_ended(PlayerState& state) {
    state.song_ended.store(1);
}

}  // namespace
}  // namespace tolka

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka;
    FuzzedDataProvider input(data, size);
    const uint8_t mode = input.ConsumeIntegral<uint8_t>();
    const std::vector<uint8_t> song = input.ConsumeRemainingBytes<uint8_t>();

    std::unique_ptr<PlayerState> state = make_player_state();
    state->no_loop = mode & 1;
    state->master_volume.store(MASTER_VOLUME_UNITY);
    select_source(*state, song.data(), song.size(), SOURCE_MEMORY);
    state->heap = std::make_unique<SongArena>();
    state->source_open(*state);
    const LoadError error = load_mod(*state);
    state->source_close(*state);
    if (error != LoadError::none) {
        release_song(*state);
        return 0;
    }
    check_limits(*state);
    choose_rule_set(*state, PlaybackProfile::classic);
    state->on_song_end = mark_ended;
    for (int block = 0; block < RENDER_BLOCKS && state->song_ended.load() == 0; ++block) {
        render_block(*state);
    }
    release_song(*state);
    return 0;
}
