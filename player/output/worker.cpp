#include "player/output/worker.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/thread_priority.h"
#include "player/output/worker_refill.h"

namespace tolka {

namespace {

constexpr auto POLL_PAUSE = std::chrono::milliseconds(5);

// Refills every block the device has finished, then polls again, with a
// pause before each block. The device's block is read once per round, so a
// round never chases a device that moves meanwhile.
void run_worker(PlayerState& state) {
    RefillProgress progress;
    for (;;) {
        int32_t device_block = played_block(state);
        for (;;) {
            std::this_thread::sleep_for(POLL_PAUSE);
            if (state.stop_request.load(std::memory_order_acquire) != 0) return;
            if (state.write_index == device_block) break;
            if (!refill_block(state, progress)) return;
        }
    }
}

}  // namespace

bool worker_start(PlayerState& state) {
    try {
        state.worker = std::thread(run_worker, std::ref(state));
    } catch (const std::system_error&) {
        return false;
    }
    raise_worker_priority(state.worker);
    return true;
}

void worker_end(PlayerState& state) {
    if (!state.worker.joinable()) return;
    state.stop_request.store(1, std::memory_order_release);
    state.worker.join();
}

}  // namespace tolka
