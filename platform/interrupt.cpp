#include "platform/interrupt.h"

#include <atomic>
#include <csignal>

namespace tolka {

namespace {

// Read from every thread of a tool; a lock-free atomic is safe to store
// from a signal handler.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The first signal decides the exit code; a second one (Ctrl-C pressed
// again while the output is being finished) does not change it.
void on_interrupt(int signal_number) {
    int none = 0;
    received.compare_exchange_strong(none, signal_number, std::memory_order_relaxed);
}

}  // namespace

void catch_interrupts() {
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
}

int interrupt_signal() {
    return received.load(std::memory_order_relaxed);
}

int interrupt_exit_code() {
    return 128 + interrupt_signal();
}

}  // namespace tolka
