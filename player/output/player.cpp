// The public operations on the process-wide PlayerState.
#include "player/player.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "player/output/master_volume.h"
#include "player/output/output_stream.h"
#include "player/output/player_controls.h"
#include "player/song/player_state.h"

namespace tolka {

namespace {

// Stops the song when the program exits, so that the worker never outlives
// the records it renders from.
struct ProcessPlayer {
    std::unique_ptr<PlayerState> state = make_player_state();
    ~ProcessPlayer() { stream_stop(*state); }
};

PlayerState& process_player() {
    static ProcessPlayer player;
    return *player.state;
}

const BlockInfo& playing_block(PlayerState& state) {
    return state.block_info[state.play_index.load(std::memory_order_acquire) % RING_BLOCKS];
}

}  // namespace

uint32_t player_start(const void* source, uintptr_t size_or_module, uint32_t flags) {
    return stream_start(process_player(), source, size_or_module, flags);
}

void player_stop() {
    stream_stop(process_player());
}

void player_pause() {
    pause_song(process_player());
}

void player_resume() {
    resume_song(process_player());
}

void player_set_volume(uint32_t level) {
    set_master_volume_level(process_player(), level);
}

void player_set_separation(uint32_t percent) {
    constexpr uint32_t FULL = 100;
    process_player().separation_cut = static_cast<uint8_t>(FULL - std::min(percent, FULL));
}

void player_set_order(uint32_t order) {
    jump_to_order(process_player(), order);
}

void pause_song(PlayerState& state) {
    state.paused.store(1);
}

void resume_song(PlayerState& state) {
    state.paused.store(0);
}

void set_master_volume_level(PlayerState& state, uint32_t level) {
    state.master_volume.store(master_volume_gain(level));
}

void jump_to_order(PlayerState& state, uint32_t order) {
    int32_t index = static_cast<int32_t>(order & 0xFFFF);
    {
        // The song length goes to 0 when a no-loop song ends on the worker.
        std::lock_guard guard(state.lifetime_lock);
        if (index >= state.song.song_length) index = 0;
    }
    state.next_row.store(0);
    state.next_order.store(index);
}

uint32_t player_get_levels() {
    return playing_block(process_player()).level.load();
}

uint32_t player_get_position() {
    return playing_block(process_player()).position.load();
}

uint32_t player_get_elapsed_ms() {
    return process_player().elapsed_ms.load();
}

const char* player_get_title() {
    return stream_title(process_player());
}

bool player_is_playing() {
    return stream_is_playing(process_player());
}

}  // namespace tolka
