#include "platform/interrupt.h"

#include <atomic>
#include <csignal>

#ifndef _WIN32
#include <signal.h>
#endif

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
#ifdef _WIN32
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
#else
    // Each handler blocks the other signal, so that of two signals arriving
    // together the first delivered is the first recorded.
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int interrupt_signal() {
    return received.load(std::memory_order_relaxed);
}

int interrupt_exit_code() {
    return 128 + interrupt_signal();
}

}  // namespace tolka
