// Expands one-bit glyph rows into a glyph sheet of palette indices at
// compile time, so the generated font files stay readable per glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolka {

constexpr uint8_t SHEET_INK = 255;

// Row r of the sheet holds row r of every cell side by side.
template <size_t Cells>
constexpr std::array<uint8_t, 8 * Cells * 8> expand_glyph_bits(const uint8_t (&bits)[Cells][8]) {
    std::array<uint8_t, 8 * Cells * 8> sheet{};
    constexpr size_t stride = Cells * 8;
    for (size_t cell = 0; cell < Cells; ++cell) {
        for (size_t row = 0; row < 8; ++row) {
            for (size_t column = 0; column < 8; ++column) {
                const bool ink = (bits[cell][row] >> (7 - column)) & 1u;
                sheet[row * stride + cell * 8 + column] = ink ? SHEET_INK : 0;
            }
        }
    }
    return sheet;
}

}  // namespace tolka
