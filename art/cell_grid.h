// The growing grid of cells a decoder writes into: a fixed width, rows made
// as they are first written, never more than ART_MAX_CELLS cells.
#pragma once

#include <cstdint>
#include <vector>

#include "art/art_image.h"

namespace tolka::art {

class CellGrid {
  public:
    // `width` is clamped to 1..ART_MAX_COLUMNS.
    explicit CellGrid(int32_t width);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Rows past this are dropped (the cell limit).
    int32_t max_rows() const { return max_rows_; }

    // The cell at column x (0 <= x < width) of row y, making the rows up to y
    // blank; nullptr for a row past max_rows() (the image is then truncated).
    Cell* cell(int32_t x, int32_t y);
    // Makes the rows up to y (a blank last line), within max_rows().
    void extend_to(int32_t y);

    ArtImage take_image();

  private:
    int32_t width_;
    int32_t height_ = 0;
    int32_t max_rows_;
    bool truncated_ = false;
    std::vector<Cell> cells_;
};

}  // namespace tolka::art
