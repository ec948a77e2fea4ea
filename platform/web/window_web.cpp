// The viewer window in a web page: the client area is the page's canvas of
// the template's size, painted from the framebuffer that paint_window fills
// (only the changed part is converted and put). The window's clock is the
// page's, advanced a millisecond at a time at each frame callback, so the
// timers keep the viewer's 10/50/100 ms rhythm whatever the display's rate.
// run_dialog returns at once: the page, not a loop of ours, runs the window.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/dialog_core.h"
#include "platform/web/web_page.h"
#include "resources/dialog_template.h"

namespace tolka {

struct Window {
    DialogCore core;
};

namespace {

// A page that was hidden (its frame callbacks stop) takes up its rhythm
// again rather than running through every missed timer at once.
constexpr uint64_t CATCH_UP_LIMIT_MS = 250;

struct WebWindow {
    Window window;
    double start_ms = 0;
    bool open = false;
    bool closed_told = false;
    std::vector<uint8_t> rgba;  // the changed rectangle, as the canvas takes it
    std::array<bool, 256> down{};
    std::array<bool, 256> pressed_since_query{};
};

WebWindow& web() {
    static WebWindow instance;
    return instance;
}

// clang-format off
EM_JS(void, page_put_pixels, (const uint8_t* rgba, int x, int y, int width, int height), {
    Module.tolkaPage.putPixels(rgba, x, y, width, height);
});
EM_JS(void, page_set_caption, (const char* caption), {
    document.title = UTF8ToString(caption);
});
EM_JS(void, page_window_closed, (), {
    Module.tolkaPage.closed();
});
// clang-format on

// Shows the framebuffer's changed rectangle: 0x00RRGGBB words become the
// canvas's R, G, B, A bytes.
void show_changes(WebWindow& w) {
    DialogCore& core = w.window.core;
    if (!core.changed) return;
    core.changed = false;
    const Rect r = core.changed_rect;
    const int32_t width = r.right - r.left;
    const int32_t height = r.bottom - r.top;
    w.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* out = w.rgba.data();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* row = core.framebuffer.data() + static_cast<size_t>(y) * core.client_width;
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint32_t pixel = row[x];
            *out++ = static_cast<uint8_t>(pixel >> 16);
            *out++ = static_cast<uint8_t>(pixel >> 8);
            *out++ = static_cast<uint8_t>(pixel);
            *out++ = 255;
        }
    }
    page_put_pixels(w.rgba.data(), r.left, r.top, width, height);
}

}  // namespace

DialogCore& dialog_core(WindowHandle window) {
    return window->core;
}

}  // namespace tolka

extern "C" EMSCRIPTEN_KEEPALIVE void tolka_web_frame() {
    using namespace tolka;
    WebWindow& w = web();
    if (!w.open) return;
    DialogCore& core = w.window.core;
    const auto now = static_cast<uint64_t>(emscripten_get_now() - w.start_ms);
    if (now > core.now_ms + CATCH_UP_LIMIT_MS) core.now_ms = now - CATCH_UP_LIMIT_MS;
    while (!core.ended && core.now_ms < now) dialog_fire_timers(core, core.now_ms + 1);
    web_run_main_thread_work();
    if (!core.ended && dialog_paint(core)) show_changes(w);
    if (core.ended && !w.closed_told) {
        w.closed_told = true;
        page_window_closed();
    }
}

namespace tolka {

intptr_t run_dialog(const DialogTemplate& dialog, DialogProc proc) {
    WebWindow& w = web();
    if (w.open) return DIALOG_FAILED;
    const ClientSize size = dialog_client_size(dialog);
    page_set_caption(dialog.caption);
    w.start_ms = emscripten_get_now();
    if (!dialog_start(w.window.core, &w.window, proc, size.width, size.height, 0)) {
        return DIALOG_FAILED;
    }
    w.open = true;
    dialog_paint(w.window.core);
    show_changes(w);
    return 0;
}

const char* window_error() {
    return "";
}

void window_system_shutdown() {}

void set_caption(WindowHandle, const char* caption) {
    page_set_caption(caption);
}

bool key_down(int32_t virtual_key) {
    WebWindow& w = web();
    if (virtual_key < 0 || virtual_key >= 256) return false;
    const auto key = static_cast<size_t>(virtual_key);
    const bool pressed = w.pressed_since_query[key];
    w.pressed_since_query[key] = false;
    return pressed || w.down[key];
}

}  // namespace tolka

extern "C" EMSCRIPTEN_KEEPALIVE void tolka_web_key(int32_t virtual_key, int32_t down) {
    tolka::WebWindow& w = tolka::web();
    if (virtual_key < 0 || virtual_key >= 256) return;
    const auto key = static_cast<size_t>(virtual_key);
    if (down != 0 && !w.down[key]) w.pressed_since_query[key] = true;
    w.down[key] = down != 0;
}
