// A song loaded from memory and rendered for 64 blocks, with a player call
// before each block chosen by the input: pause, resume, a volume level, an
// order jump, or nothing.
//
// Input: the song's bytes followed by a trailer of up to 65 control bytes,
// read from the end: the first picks looping or no-loop playback (bit 0) and
// the described or tracker profile (bit 1), each further byte the call
// before one block.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/output/player_controls.h"
#include "player/player.h"
#include "player/song/loader.h"

namespace tolka {
namespace {

constexpr int RENDER_BLOCKS = 64;

enum Call : uint8_t { PAUSE, RESUME, VOLUME, JUMP, NOTHING, CALL_KINDS };

void mark_ended(PlayerState& state) {
    state.song_ended.store(1);
}

void apply_call(PlayerState& state, uint8_t control) {
    const uint32_t argument = control / CALL_KINDS;
    switch (control % CALL_KINDS) {
        case PAUSE:
            pause_song(state);
            break;
        case RESUME:
            resume_song(state);
            break;
        case VOLUME:
            set_master_volume_level(state, argument);  // 0..50: past 25 counts as 25
            break;
        case JUMP:
            jump_to_order(state, argument * 7);  // reaches orders past the song's end
            break;
        default:
            break;
    }
}

}  // namespace
}  // namespace tolka

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka;
    FuzzedDataProvider input(data, size);
    const uint8_t mode = input.ConsumeIntegral<uint8_t>();
    std::vector<uint8_t> calls(RENDER_BLOCKS);
    for (uint8_t& call : calls) call = input.ConsumeIntegral<uint8_t>();
    const std::vector<uint8_t> song = input.ConsumeRemainingBytes<uint8_t>();

    std::unique_ptr<PlayerState> state = make_player_state();
    state->no_loop = mode & 1;
    state->master_volume.store(MASTER_VOLUME_UNITY);
    const uint32_t profile = (mode & 2) != 0 ? PLAY_PROFILE_TRACKER : 0;
    if (open_song(*state, song.data(), song.size(), SOURCE_MEMORY | profile) != LoadError::none)
        return 0;
    state->on_song_end = mark_ended;
    for (uint8_t call : calls) {
        apply_call(*state, call);
        render_block(*state);
        if (state->song_ended.load() != 0) break;
    }
    release_song(*state);
    return 0;
}
