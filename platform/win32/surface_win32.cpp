// Surfaces as top-down 32-bit DIB sections selected into memory device
// contexts, the source of paint_window's block copies.
#include "platform/surface_fields.h"
#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace tolka {

namespace {

BITMAPINFO dib_header(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows run top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

bool surface_create(Surface& surface, WindowHandle window, int32_t width, int32_t height) {
    surface_release(surface);
    if (width <= 0 || height <= 0) return false;
    const int64_t count = int64_t{width} * int64_t{height};
    if (count > SURFACE_MAX_PIXELS) return false;
    const HWND hwnd = reinterpret_cast<HWND>(window);
    const HDC window_dc = GetDC(hwnd);
    const HDC memory_dc = CreateCompatibleDC(window_dc);
    const BITMAPINFO info = dib_header(width, height);
    void* pixels = nullptr;
    // New DIB sections are zero-filled, which the viewer relies on.
    const HBITMAP bitmap = memory_dc != nullptr ? CreateDIBSection(window_dc, &info, DIB_RGB_COLORS,
                                                                   &pixels, nullptr, 0)
                                                : nullptr;
    ReleaseDC(hwnd, window_dc);
    if (bitmap == nullptr || pixels == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (memory_dc != nullptr) DeleteDC(memory_dc);
        return false;
    }
    SelectObject(memory_dc, bitmap);
    surface.width = width;
    surface.height = height;
    surface.pixel_count = static_cast<int32_t>(count);
    surface.pixels = static_cast<uint32_t*>(pixels);
    surface.memory_dc = memory_dc;
    surface.bitmap = bitmap;
    return true;
}

void surface_release(Surface& surface) {
    // The device context first, so that the bitmap is no longer selected
    // into anything when it is deleted.
    if (surface.memory_dc != nullptr) DeleteDC(static_cast<HDC>(surface.memory_dc));
    if (surface.bitmap != nullptr) DeleteObject(static_cast<HBITMAP>(surface.bitmap));
    surface.memory_dc = nullptr;
    surface.bitmap = nullptr;
    clear_surface_pixels(surface);
}

}  // namespace tolka
