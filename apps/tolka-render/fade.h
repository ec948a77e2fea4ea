// The fade-out at the end of a rendering that --seconds or --loops cut
// short, so that it ends as a listener expects rather than at full level.
#pragma once

#include <cstdint>

namespace tolka {

// Scales the `count` interleaved stereo frames starting at frame `first` of
// a rendering of `total` frames whose last `fade` frames fall in a straight
// line to silence (the last frame is silent). Frames before the fade are
// left exactly as they are.
void fade_out(int16_t* frames, uint32_t count, uint64_t first, uint64_t total, uint64_t fade);

}  // namespace tolka
