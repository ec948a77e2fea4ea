#include "platform/surface_fields.h"

namespace tolka {

void clear_surface_pixels(Surface& surface) {
    surface.storage.reset();
    surface.pixels = nullptr;
    surface.width = 0;
    surface.height = 0;
    surface.pixel_count = 0;
}

}  // namespace tolka
