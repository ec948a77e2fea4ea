#include <algorithm>
#include <cstring>

#include "platform/dialog_core.h"

namespace tolka {
namespace {

constexpr int32_t PANEL_LEFT = 650;

// Copies the whole surface with its top-left corner at (left, top) of the
// framebuffer, writing only inside `clip`. Rows that already hold the same
// pixels are left alone, and the rows that change are marked, so that the
// backend puts only those on screen (most repaints change the panel only).
void copy_surface(DialogCore& core, const Surface& surface, int32_t left, int32_t top,
                  const Rect& clip) {
    if (surface.pixels == nullptr) return;
    const int64_t x0 = std::max<int64_t>(left, clip.left);
    const int64_t x1 = std::min<int64_t>(int64_t{left} + surface.width, clip.right);
    const int64_t y0 = std::max<int64_t>(top, clip.top);
    const int64_t y1 = std::min<int64_t>(int64_t{top} + surface.height, clip.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    int64_t first_changed = y1;
    int64_t last_changed = y0 - 1;
    for (int64_t y = y0; y < y1; ++y) {
        const uint32_t* source = surface.pixels + (y - top) * surface.width + (x0 - left);
        uint32_t* target = core.framebuffer.data() + y * core.client_width + x0;
        if (std::memcmp(target, source, bytes) == 0) continue;
        std::memcpy(target, source, bytes);
        first_changed = std::min(first_changed, y);
        last_changed = y;
    }
    mark_changed(core, Rect{static_cast<int32_t>(x0), static_cast<int32_t>(first_changed),
                            static_cast<int32_t>(x1), static_cast<int32_t>(last_changed + 1)});
}

}  // namespace

void paint_window(WindowHandle window, const Surface& art_canvas, const Surface& panel_canvas,
                  int32_t scroll_offset) {
    DialogCore& core = dialog_core(window);
    const Rect clip{std::max(core.paint_rect.left, 0), std::max(core.paint_rect.top, 0),
                    std::min(core.paint_rect.right, core.client_width),
                    std::min(core.paint_rect.bottom, core.client_height)};
    copy_surface(core, art_canvas, 0, scroll_offset, clip);
    copy_surface(core, panel_canvas, PANEL_LEFT, 0, clip);
}

}  // namespace tolka
