#include "player/song/song.h"

namespace tolka {

namespace {
// A few silent frames so that the mixer's interpolation can read the empty
// sample like any other.
int16_t empty_frames[4] = {};
}  // namespace

Sample empty_sample{0, 0, 0, 0, 0, 0, 0, 0, 0, LOOP_NONE, empty_frames};
const Instrument empty_instrument{};

}  // namespace tolka
