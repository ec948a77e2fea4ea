// The browser build has no threads: the worker's refills run in steps on
// the main thread, each time the backend has news of the device's position.
// The ring, the blocks and the end of a no-loop song are the thread's own
// (worker_refill.h); only the thread is replaced.
#include "platform/main_thread_work.h"
#include "player/output/worker.h"
#include "player/output/worker_refill.h"

namespace tolka {

namespace {

// One worker at a time, as the program has one player.
RefillProgress progress;

// Refills every block the device has finished.
void refill_finished(void* context) {
    PlayerState& state = *static_cast<PlayerState*>(context);
    const int32_t device_block = played_block(state);
    while (state.write_index != device_block) {
        if (!refill_block(state, progress)) {
            main_thread_work_stop();
            return;
        }
    }
}

}  // namespace

bool worker_start(PlayerState& state) {
    progress = RefillProgress{};
    main_thread_work_start(refill_finished, &state);
    return true;
}

void worker_end(PlayerState&) {
    main_thread_work_stop();
}

}  // namespace tolka
