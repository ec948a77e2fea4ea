#include "player/worker.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/audio.h"
#include "player/output_stream.h"
#include "player/renderer.h"

namespace tolka {

namespace {

constexpr auto POLL_PAUSE = std::chrono::milliseconds(5);
constexpr uint32_t BLOCK_SHIFT = 12;  // 4096 bytes per block of the ring

int32_t played_block(PlayerState& state) {
    return static_cast<int32_t>((audio_position_bytes(state.wave_out) >> BLOCK_SHIFT) &
                                (RING_BLOCKS - 1));
}

// The no-loop end was found on this thread: release the song here, under
// the lock that start and stop take for their releases.
void release_ended_song(PlayerState& state) {
    std::lock_guard guard(state.lifetime_lock);
    stream_release(state);
}

// Refills every block the device has finished, then polls again. The play
// index follows the blocks rendered while not paused, so a pause leaves it
// behind the device for good.
void run_worker(PlayerState& state) {
    for (;;) {
        int32_t device_block = played_block(state);
        for (;;) {
            std::this_thread::sleep_for(POLL_PAUSE);
            if (state.stop_request.load(std::memory_order_acquire) != 0) return;
            if (state.write_index == device_block) break;
            if (state.paused.load(std::memory_order_relaxed) == 0) {
                uint8_t next = static_cast<uint8_t>((state.play_index.load() + 1) % RING_BLOCKS);
                state.play_index.store(next, std::memory_order_release);
            }
            render_block(state);
            // Ends even if a new start has cleared stop_request meanwhile.
            if (state.song_ended.load(std::memory_order_acquire) != 0) {
                release_ended_song(state);
                return;
            }
        }
    }
}

void raise_priority(std::thread& thread) {
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // Needs a privilege most users lack; playing at normal priority is fine.
    (void)pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}

}  // namespace

bool worker_start(PlayerState& state) {
    try {
        state.worker = std::thread(run_worker, std::ref(state));
    } catch (const std::system_error&) {
        return false;
    }
    raise_priority(state.worker);
    return true;
}

void worker_end(PlayerState& state) {
    if (!state.worker.joinable()) return;
    state.stop_request.store(1, std::memory_order_release);
    state.worker.join();
}

}  // namespace tolka
