// The worker thread that keeps the device's looping buffer fed.
#pragma once

#include "player/song/player_state.h"

namespace tolka {

// Creates the worker and raises its priority (best effort); false when the
// thread can't be created.
bool worker_start(PlayerState& state);
// Asks the worker to end and joins it; harmless without one. Must be called
// without lifetime_lock held: a worker whose song ends takes that lock.
void worker_end(PlayerState& state);

}  // namespace tolka
