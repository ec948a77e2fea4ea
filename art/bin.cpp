// BIN: a raw copy of text-mode video memory, a character byte and an
// attribute byte per cell, row after row.
#include "art/cell_grid.h"
#include "art/formats.h"
#include "art/palette.h"

namespace tolka::art {

ArtImage decode_bin(std::span<const uint8_t> content, int32_t columns, bool ice_colours) {
    CellGrid grid(columns);
    const size_t cells = content.size() / 2;
    for (size_t i = 0; i < cells; ++i) {
        Cell* cell =
            grid.cell(int32_t(i % size_t(grid.width())), int32_t(i / size_t(grid.width())));
        if (cell == nullptr) break;
        *cell = attribute_cell(content[2 * i], content[2 * i + 1], ice_colours, VGA_PALETTE);
    }
    return grid.take_image();
}

}  // namespace tolka::art
