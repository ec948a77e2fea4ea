// Conversion of the 32-bit mix sums to 16-bit output samples: the reference
// for one sum, and the block conversion that the renderer uses.
#pragma once

#include <atomic>
#include <cstdint>

namespace tolka {

// |sum| / 16320 rounded half up, clamped to 32767, times master_volume / 32768.
uint32_t convert_magnitude(int32_t sum, uint32_t master_volume);

// What a converted stretch adds up to: the magnitudes of its left and of
// its right samples.
struct MagnitudeSums {
    uint32_t left = 0;
    uint32_t right = 0;
};

// Converts `frames` interleaved (left, right) sums into samples, exactly as
// convert_magnitude with the sign of the sum, and adds up their magnitudes.
// The master volume is read afresh for every four frames, so a change
// applies within the block.
MagnitudeSums convert_frames(const int32_t* sums, int16_t* out, uint32_t frames,
                             const std::atomic<uint32_t>& master_volume);

}  // namespace tolka
