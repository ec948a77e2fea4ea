// ColorRamp: 176 colours of three bytes each (blue, green, red), read only
// through ramp_color.
#pragma once

#include <cstdint>

namespace tolka {

constexpr int32_t COLOR_RAMP_BYTES = 528;
extern const uint8_t ColorRamp[COLOR_RAMP_BYTES];

}  // namespace tolka
