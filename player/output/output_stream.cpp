#include "player/output/output_stream.h"

#include <cstring>
#include <mutex>

#include "platform/audio.h"
#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/output/worker.h"
#include "player/player.h"
#include "player/mixing/renderer.h"
#include "player/output/worker.h"
#include "player/sequencing/song_length.h"
#include "player/song/loader.h"

namespace tolka {

namespace {

void clear_title(PlayerState& state) {
    std::memset(state.title, 0, sizeof state.title);
}

// A start that fails leaves the player idle, as after a stop.
uint32_t fail_start(PlayerState& state) {
    stream_release(state);
    clear_title(state);
    return 0;
}

// Renders the whole ring before the device starts; false when a no-loop
// song ended on the way (the ring would hold less than a full loop).
bool prefill(PlayerState& state) {
    for (int block = 0; block < RING_BLOCKS; ++block) {
        render_block(state);
        if (state.song_ended.load(std::memory_order_acquire) != 0) return false;
    }
    return true;
}

// A song that jumps back to a part it has played ends where it would
// repeat; one that runs off its end, or whose end the scan did not find,
// plays as it is.
void end_at_repeat(PlayerState& state) {
    const SongLength once = measure_song_length(state, true);
    if (once.end == SongEnd::loops) state.frames_to_end = once.frames;
}

}  // namespace

void stream_release(PlayerState& state) {
    state.playing.store(0, std::memory_order_release);
    state.write_index = 0;
    if (AudioDevice* device = state.wave_out) {
        state.wave_out = nullptr;
        audio_reset(device);
        audio_close(device);
    }
    if (state.heap) release_song(state);
    state.play_index.store(0, std::memory_order_relaxed);
    state.elapsed_ms.store(0, std::memory_order_relaxed);
    for (BlockInfo& info : state.block_info) {
        info.level.store(0, std::memory_order_relaxed);
        info.position.store(0, std::memory_order_relaxed);
    }
}

void stream_stop(PlayerState& state) {
    // The worker is joined before anything is released, and without the
    // lock: a worker that meets the end of a no-loop song takes it.
    worker_end(state);
    std::lock_guard guard(state.lifetime_lock);
    stream_release(state);
    clear_title(state);
}

uint32_t stream_start(PlayerState& state, const void* source, uintptr_t size_or_module,
                      uint32_t flags) {
    stream_stop(state);
    if (source == nullptr) return 0;

    std::lock_guard guard(state.lifetime_lock);
    state.song_ended.store(0, std::memory_order_relaxed);
    state.no_loop = (flags & PLAY_NO_LOOP) != 0 ? 1 : 0;
    state.frames_to_end = 0;
    state.paused.store((flags & PLAY_START_PAUSED) != 0 ? 1 : 0);
    if (state.master_volume.load() == 0) state.master_volume.store(MASTER_VOLUME_UNITY);
    state.wave_out = audio_open();  // a missing device shows when the loop is queued
    if (open_song(state, source, size_or_module, flags) != LoadError::none) {
        return fail_start(state);
    }
    state.on_song_end = stream_mark_song_end;
    if (state.no_loop != 0 && (flags & PLAY_END_AT_REPEAT) != 0) end_at_repeat(state);
    if (!prefill(state)) return fail_start(state);
    state.stop_request.store(0, std::memory_order_release);
    if (!audio_queue_loop(state.wave_out, state.output_ring, sizeof state.output_ring)) {
        return fail_start(state);
    }
    state.playing.store(1, std::memory_order_release);
    if (!worker_start(state)) return fail_start(state);
    return 1;
}

void stream_mark_song_end(PlayerState& state) {
    state.song_ended.store(1, std::memory_order_release);
}

const char* stream_title(PlayerState& state) {
    // Cleared once the ended song has been released (after its drain).
    if (state.song_ended.load(std::memory_order_acquire) != 0 &&
        state.playing.load(std::memory_order_acquire) == 0) {
        clear_title(state);
    }
    return state.title;
}

bool stream_is_playing(const PlayerState& state) {
    return state.playing.load(std::memory_order_acquire) != 0;
}

}  // namespace tolka
