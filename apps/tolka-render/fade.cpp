#include "apps/tolka-render/fade.h"

namespace tolka {

void fade_out(int16_t* frames, uint32_t count, uint64_t first, uint64_t total, uint64_t fade) {
    if (fade == 0 || fade > total) return;
    const uint64_t fade_start = total - fade;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t frame = first + i;
        if (frame < fade_start) continue;
        // From (fade - 1) / fade at the fade's first frame to 0 at the last.
        const int64_t left = frame < total ? static_cast<int64_t>(total - 1 - frame) : 0;
        for (int side = 0; side < 2; ++side) {
            int16_t& sample = frames[2 * i + side];
            sample = static_cast<int16_t>(sample * left / static_cast<int64_t>(fade));
        }
    }
}

}  // namespace tolka
