#include "player/song/tempo.h"

namespace tolka {

void set_tempo(PlayerState& state, int32_t bpm) {
    // BPM 0 would divide by zero; it plays as the slowest possible tick.
    state.samples_per_tick = bpm == 0 ? 120000 : 120000 / bpm;
}

}  // namespace tolka
