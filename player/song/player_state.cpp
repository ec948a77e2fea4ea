#include "player/song/player_state.h"

namespace tolka {

std::unique_ptr<PlayerState> make_player_state() {
    // Value-initialisation zero-fills every field before the members with
    // constructors (thread, mutex, atomics) are set up.
    return std::make_unique<PlayerState>();
}

}  // namespace tolka
