#pragma once

#include <cstdint>
#include <functional>

namespace tolka {

// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG; false on any failure.
bool write_png(const char* path, const uint32_t* pixels, int32_t width, int32_t height);

// The same for a picture made a row at a time: `draw_row(y, row)` fills
// `width` pixels of row y, so a tall picture never has to be held whole.
bool write_png_rows(const char* path, int32_t width, int32_t height,
                    const std::function<void(int32_t, uint32_t*)>& draw_row);

}  // namespace tolka
