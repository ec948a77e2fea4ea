#include "art/palette.h"

namespace tolka::art {

uint32_t xterm_colour(uint8_t index) {
    if (index < 16) return VGA_PALETTE[ANSI_TO_VGA[index & 7] + (index & 8)];  // ANSI order
    if (index >= 232) {
        const uint32_t grey = 8 + 10 * uint32_t(index - 232);
        return (grey << 16) | (grey << 8) | grey;
    }
    static constexpr uint8_t LEVELS[6] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return (uint32_t(LEVELS[cube / 36]) << 16) | (uint32_t(LEVELS[(cube / 6) % 6]) << 8) |
           LEVELS[cube % 6];
}

Cell attribute_cell(uint16_t glyph, uint8_t attribute, bool ice_colours, const Palette16& palette) {
    Cell cell;
    cell.glyph = glyph;
    cell.foreground = palette[attribute & 0x0F];
    const bool high_bit = (attribute & 0x80) != 0;
    cell.background = palette[((attribute >> 4) & 0x07) + (ice_colours && high_bit ? 8 : 0)];
    cell.attributes = (!ice_colours && high_bit) ? CELL_BLINK : 0;
    return cell;
}

}  // namespace tolka::art
