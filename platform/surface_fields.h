// The state of a Surface without pixels, shared by every backend's
// surface_release.
#pragma once

#include "platform/surface.h"

namespace tolka {

// Frees the pixel memory the surface owns (if any) and zeroes its size.
void clear_surface_pixels(Surface& surface);

}  // namespace tolka
