// WM_PAINT as two block copies from the Surfaces' memory device contexts;
// the window manager clips them to the part being repainted.
#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace tolka {

namespace {

constexpr int32_t PANEL_LEFT = 650;

void copy_surface(HDC target, const Surface& surface, int32_t left, int32_t top) {
    if (surface.pixels == nullptr || surface.memory_dc == nullptr) return;
    BitBlt(target, left, top, surface.width, surface.height, static_cast<HDC>(surface.memory_dc), 0,
           0, SRCCOPY);
}

}  // namespace

void paint_window(WindowHandle window, const Surface& art_canvas, const Surface& panel_canvas,
                  int32_t scroll_offset) {
    const HWND hwnd = reinterpret_cast<HWND>(window);
    PAINTSTRUCT paint{};
    const HDC target = BeginPaint(hwnd, &paint);
    copy_surface(target, art_canvas, 0, scroll_offset);
    copy_surface(target, panel_canvas, PANEL_LEFT, 0);
    EndPaint(hwnd, &paint);
}

}  // namespace tolka
