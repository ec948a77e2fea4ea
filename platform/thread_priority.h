// Raising the player's worker thread above the normal threads: time-critical
// on Windows, a low real-time priority elsewhere.
#pragma once

#include <thread>

namespace tolka {

// Best effort: a refusal (for example a missing privilege) leaves the thread
// at its normal priority, where playing is still fine.
void raise_worker_priority(std::thread& thread);

}  // namespace tolka
