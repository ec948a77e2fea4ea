// The colours of text-mode art: the 16 VGA colours, the xterm 256-colour
// table of the SGR 38;5 / 48;5 forms, and PC text attributes.
#pragma once

#include <array>
#include <cstdint>

#include "art/art_image.h"

namespace tolka::art {

using Palette16 = std::array<uint32_t, 16>;

constexpr Palette16 VGA_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ANSI colour numbers (30-37 / 40-47 order: black, red, green, yellow, ...)
// to VGA palette indices (black, blue, green, cyan, ...).
constexpr std::array<uint8_t, 8> ANSI_TO_VGA = {0, 4, 2, 6, 1, 5, 3, 7};

// An xterm 256-colour index: 0..15 the VGA colours, then the 6 x 6 x 6 cube
// and the 24 greys.
uint32_t xterm_colour(uint8_t index);

// A PC text attribute byte (bits 0-3 foreground, 4-6 background, 7 blink or,
// with iCE colours, background intensity) on a glyph, through a palette.
Cell attribute_cell(uint16_t glyph, uint8_t attribute, bool ice_colours, const Palette16& palette);

}  // namespace tolka::art
