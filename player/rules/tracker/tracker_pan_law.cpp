// The tracker's pan law (RuleSet::pan_law).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

// Each side's gain is the square root of its share, sqrt(panning / 256) and
// sqrt((256 - panning) / 256), in 16.16 steps.
struct SquareRootTable {
    uint32_t gain[257];
    SquareRootTable() {
        for (int n = 0; n <= 256; ++n) {
            gain[n] = static_cast<uint32_t>(std::lround(65536.0 * std::sqrt(n / 256.0)));
        }
    }
};

}  // namespace

void square_root_pan_law(Voice& voice) {
    static const SquareRootTable table;
    const int32_t panning = std::clamp(voice.panning, 0, 255);
    voice.target_right = static_cast<int32_t>((int64_t{voice.volume} * table.gain[panning]) >> 16);
    voice.target_left =
        static_cast<int32_t>((int64_t{voice.volume} * table.gain[256 - panning]) >> 16);
}

}  // namespace tolka
