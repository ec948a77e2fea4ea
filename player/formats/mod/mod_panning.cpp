// MOD's channel panning: the Amiga's hard sides, and the stereo separation
// that narrows every panning a MOD sets.
#include <algorithm>

#include "player/formats/mod/mod_format.h"

namespace tolka {

namespace {

constexpr int32_t CENTRE = 128;
constexpr int32_t HARD_RIGHT = 255;
constexpr int32_t FULL_SEPARATION = 100;

}  // namespace

int32_t separated_panning(const PlayerState& state, int32_t panning) {
    const int32_t separation =
        FULL_SEPARATION - std::min<int32_t>(state.separation_cut, FULL_SEPARATION);
    return CENTRE + (panning - CENTRE) * separation / FULL_SEPARATION;
}

int32_t amiga_channel_panning(const PlayerState& state, uint32_t channel) {
    const bool right = (channel & 3) == 1 || (channel & 3) == 2;
    return separated_panning(state, right ? HARD_RIGHT : 0);
}

}  // namespace tolka
