#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace tolka {

namespace {

// SCHED_FIFO at a low real-time priority: above every normal thread, so a
// busy desktop doesn't starve the refills, but below the sound server and
// the kernel's own real-time threads, which must not wait for a song.
constexpr int WORKER_RT_PRIORITY = 10;

}  // namespace

void raise_worker_priority(std::thread& thread) {
    sched_param param{};
    param.sched_priority = std::clamp(WORKER_RT_PRIORITY, sched_get_priority_min(SCHED_FIFO),
                                      sched_get_priority_max(SCHED_FIFO));
    // Needs a privilege most users lack; playing at normal priority is fine.
    (void)pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}

}  // namespace tolka
