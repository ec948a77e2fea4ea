// The magnitude half of the sum-to-sample conversion, which the block
// renderer also adds up for the level word.
#pragma once

#include <cstdint>

namespace tolka {

// |sum| / 16320 rounded half up, clamped to 32767, times master_volume / 32768.
uint32_t convert_magnitude(int32_t sum, uint32_t master_volume);

}  // namespace tolka
