// Surface: an off-screen canvas of 32-bit pixels, 0x00RRGGBB, row-major,
// top row first, without gaps. Drawing code uses only width, height,
// pixel_count and pixels.
#pragma once

#include <cstdint>

#include "platform/pixel_buffer.h"

namespace tolka {

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct Surface {
    int32_t width;
    int32_t height;
    int32_t pixel_count;
    Rect update_rect;
    uint32_t* pixels;
    PixelBuffer storage;  // owns pixels (framebuffer backends)
    // Windows backend: the memory device context with the DIB section that
    // holds the pixels selected into it; null elsewhere.
    void* memory_dc = nullptr;
    void* bitmap = nullptr;
};

}  // namespace tolka
