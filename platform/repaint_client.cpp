// The repaint request of both the art redraw and the 50 ms tick, on every
// backend: the client area below a top band, recorded in the surface.
#include "platform/window.h"

namespace tolka {

void repaint_client(WindowHandle window, Surface& surface, int32_t top_band) {
    surface.update_rect = client_rect(window);
    surface.update_rect.top += top_band;
    invalidate_rect(window, surface.update_rect);
}

}  // namespace tolka
