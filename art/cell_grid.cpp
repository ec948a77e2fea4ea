#include "art/cell_grid.h"

#include <algorithm>
#include <utility>

namespace tolka::art {

CellGrid::CellGrid(int32_t width)
    : width_(std::clamp(width, 1, ART_MAX_COLUMNS)), max_rows_(int32_t(ART_MAX_CELLS / width_)) {}

void CellGrid::extend_to(int32_t y) {
    if (y < height_) return;
    if (y >= max_rows_) {
        truncated_ = true;
        y = max_rows_ - 1;
    }
    height_ = y + 1;
    cells_.resize(size_t(height_) * size_t(width_));
}

Cell* CellGrid::cell(int32_t x, int32_t y) {
    if (y >= max_rows_) {
        truncated_ = true;
        return nullptr;
    }
    extend_to(y);
    return &cells_[size_t(y) * size_t(width_) + size_t(x)];
}

ArtImage CellGrid::take_image() {
    ArtImage image;
    image.width = width_;
    image.height = height_;
    image.cells = std::move(cells_);
    image.truncated = truncated_;
    height_ = 0;
    return image;
}

}  // namespace tolka::art
