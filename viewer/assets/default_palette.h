// DefaultPalette's values, computed at compile time so that every palette
// built from them (the fonts' and the logo's) is ready before any code runs.
#pragma once

#include <array>
#include <cstdint>

namespace tolka {

constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// Entries 10..245 form a colour cube of 8 reds, 8 greens and 4 blues; the
// ten entries at each end are fixed system colours.
constexpr std::array<uint32_t, 256> make_default_palette() {
    std::array<uint32_t, 256> palette{};
    for (uint32_t i = 10; i <= 245; ++i) {
        palette[i] = rgb((i % 8) * 32, ((i / 8) % 8) * 32, (i / 64) * 64);
    }
    constexpr uint32_t low[10] = {
        rgb(0x00, 0x00, 0x00), rgb(0x80, 0x00, 0x00), rgb(0x00, 0x80, 0x00), rgb(0x80, 0x80, 0x00),
        rgb(0x00, 0x00, 0x80), rgb(0x80, 0x00, 0x80), rgb(0x00, 0x80, 0x80), rgb(0xC0, 0xC0, 0xC0),
        rgb(0xC0, 0xDC, 0xC0), rgb(0xA6, 0xCA, 0xF0)};
    constexpr uint32_t high[10] = {
        rgb(0xFF, 0xFB, 0xF0), rgb(0xA0, 0xA0, 0xA4), rgb(0x80, 0x80, 0x80), rgb(0xFF, 0x00, 0x00),
        rgb(0x00, 0xFF, 0x00), rgb(0xFF, 0xFF, 0x00), rgb(0x00, 0x00, 0xFF), rgb(0xFF, 0x00, 0xFF),
        rgb(0x00, 0xFF, 0xFF), rgb(0xFF, 0xFF, 0xFF)};
    for (uint32_t i = 0; i < 10; ++i) {
        palette[i] = low[i];
        palette[246 + i] = high[i];
    }
    return palette;
}

}  // namespace tolka
