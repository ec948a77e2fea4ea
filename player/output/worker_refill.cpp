#include "player/output/worker_refill.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/audio.h"
#include "player/mixing/renderer.h"
#include "player/output/output_stream.h"

namespace tolka {

namespace {

constexpr uint32_t BLOCK_SHIFT = 12;  // 4096 bytes per block of the ring
// Blocks of silence played after a no-loop song's last block before the
// device is reset: the sound system holds audio it has already taken from
// the ring (SDL's buffer and the server's), about 85 ms.
constexpr int32_t DRAIN_MARGIN_BLOCKS = 4;

// The no-loop end was found while refilling and the device has played the
// song out: release it here, under the lock that start and stop take for
// their releases.
void release_ended_song(PlayerState& state) {
    std::lock_guard guard(state.lifetime_lock);
    stream_release(state);
}

// After the song's last block: a finished block becomes silence that keeps
// the last position word, so the device never plays old blocks again.
void render_silence(PlayerState& state) {
    const int32_t last = (state.write_index + RING_BLOCKS - 1) % RING_BLOCKS;
    const uint32_t position = state.block_info[last].position.load(std::memory_order_relaxed);
    std::fill(std::begin(state.output_ring[state.write_index]),
              std::end(state.output_ring[state.write_index]), int16_t{0});
    BlockInfo& info = state.block_info[state.write_index];
    info.level.store(0, std::memory_order_relaxed);
    info.position.store(position, std::memory_order_relaxed);
    state.write_index = (state.write_index + 1) % RING_BLOCKS;
}

}  // namespace

int32_t played_block(PlayerState& state) {
    return static_cast<int32_t>((audio_position_bytes(state.wave_out) >> BLOCK_SHIFT) &
                                (RING_BLOCKS - 1));
}

bool refill_block(PlayerState& state, RefillProgress& progress) {
    if (state.paused.load(std::memory_order_relaxed) == 0) {
        uint8_t next = static_cast<uint8_t>((state.play_index.load() + 1) % RING_BLOCKS);
        state.play_index.store(next, std::memory_order_release);
    }
    if (state.song_ended.load(std::memory_order_acquire) == 0) {
        render_block(state);
        return true;
    }
    // The 16th silent refill is the song's last block itself: the device
    // has left it.
    if (++progress.silent_blocks >= RING_BLOCKS + DRAIN_MARGIN_BLOCKS) {
        release_ended_song(state);
        return false;
    }
    render_silence(state);
    return true;
}

}  // namespace tolka
