// Conversion of the 32-bit mix sums to 16-bit output samples.
#include "player/sample_conversion.h"

#include "player/renderer.h"

namespace tolka {

namespace {
// 64 (interpolation scale) x 255 (largest gain target): a sum of one voice at
// full gain maps back to its sample value.
constexpr uint32_t SUM_SCALE = 16320;
constexpr uint32_t SUM_HALF = SUM_SCALE / 2;
constexpr uint32_t SAMPLE_MAX = 0x7FFF;
}  // namespace

uint32_t convert_magnitude(int32_t sum, uint32_t master_volume) {
    // The magnitude is taken unsigned so that the most negative sum has one.
    const uint32_t magnitude =
        sum < 0 ? 0u - static_cast<uint32_t>(sum) : static_cast<uint32_t>(sum);
    uint32_t q = magnitude / SUM_SCALE;
    if (magnitude % SUM_SCALE >= SUM_HALF) ++q;
    if (q > SAMPLE_MAX) q = SAMPLE_MAX;
    const uint64_t scaled = (static_cast<uint64_t>(q) * master_volume) >> 15;
    // Gains above unity are never stored; the bound keeps the result a sample.
    return scaled > SAMPLE_MAX ? SAMPLE_MAX : static_cast<uint32_t>(scaled);
}

int16_t convert_sum(int32_t sum, uint32_t master_volume) {
    const int32_t q = static_cast<int32_t>(convert_magnitude(sum, master_volume));
    return static_cast<int16_t>(sum >= 0 ? q : -q);
}

}  // namespace tolka
