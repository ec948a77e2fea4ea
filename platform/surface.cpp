#include <utility>

#include "platform/surface_fields.h"
#include "platform/window.h"

namespace tolka {

bool surface_create(Surface& surface, WindowHandle, int32_t width, int32_t height) {
    surface_release(surface);
    if (width <= 0 || height <= 0) return false;
    const int64_t count = int64_t{width} * int64_t{height};
    if (count > SURFACE_MAX_PIXELS) return false;
    PixelBuffer storage = PixelBuffer::make(static_cast<size_t>(count));
    if (!storage) return false;
    surface.width = width;
    surface.height = height;
    surface.pixel_count = static_cast<int32_t>(count);
    surface.pixels = storage.data();
    surface.storage = std::move(storage);
    return true;
}

void surface_release(Surface& surface) {
    clear_surface_pixels(surface);
}

}  // namespace tolka
