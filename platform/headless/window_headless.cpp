#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/dialog_core.h"
#include "platform/headless/headless_window.h"
#include "resources/dialog_template.h"

namespace tolka {

struct Window {
    DialogCore core;
};

namespace {

struct KeyEvent {
    uint64_t at_ms;
    int32_t virtual_key;
    enum Kind : uint8_t { press, release, tap } kind;
};

struct HeadlessWorld {
    uint64_t now_ms = 0;
    uint64_t run_limit_ms = UINT64_MAX;
    HeadlessTickHook tick_hook = nullptr;
    std::vector<KeyEvent> events;  // not yet applied, in script order
    std::array<bool, 256> down{};
    std::array<bool, 256> pressed_since_query{};
    Window window;
    std::string caption;
    bool open = false;
    bool has_framebuffer = false;
};

HeadlessWorld& world() {
    static HeadlessWorld instance;
    return instance;
}

bool valid_key(int32_t virtual_key) {
    return virtual_key >= 0 && virtual_key < 256;
}

void apply_key_events(HeadlessWorld& w, uint64_t ms) {
    for (const KeyEvent& event : w.events) {
        if (event.at_ms != ms) continue;
        const auto key = static_cast<size_t>(event.virtual_key);
        if (event.kind == KeyEvent::release) {
            w.down[key] = false;
        } else {
            w.pressed_since_query[key] = true;
            if (event.kind == KeyEvent::press) w.down[key] = true;
        }
    }
}

// Releases come before presses of the same millisecond, so that a hold
// ending where the next begins leaves the key down.
void sort_events(HeadlessWorld& w) {
    std::stable_sort(w.events.begin(), w.events.end(), [](const KeyEvent& a, const KeyEvent& b) {
        if (a.at_ms != b.at_ms) return a.at_ms < b.at_ms;
        return (a.kind == KeyEvent::release) > (b.kind == KeyEvent::release);
    });
}

}  // namespace

DialogCore& dialog_core(WindowHandle window) {
    return window->core;
}

void headless_reset() {
    world() = HeadlessWorld{};
}

void headless_set_run_limit(uint64_t ms) {
    world().run_limit_ms = ms;
}

void headless_set_tick_hook(HeadlessTickHook hook) {
    world().tick_hook = hook;
}

void headless_tap_key(int32_t virtual_key, uint64_t at_ms) {
    if (!valid_key(virtual_key)) return;
    world().events.push_back(KeyEvent{at_ms, virtual_key, KeyEvent::tap});
    sort_events(world());
}

void headless_hold_key(int32_t virtual_key, uint64_t from_ms, uint64_t to_ms) {
    if (!valid_key(virtual_key) || to_ms <= from_ms) return;
    world().events.push_back(KeyEvent{from_ms, virtual_key, KeyEvent::press});
    world().events.push_back(KeyEvent{to_ms, virtual_key, KeyEvent::release});
    sort_events(world());
}

bool headless_open(const DialogTemplate& dialog, DialogProc proc) {
    HeadlessWorld& w = world();
    if (w.open) return false;
    w.open = true;
    w.has_framebuffer = true;
    w.caption = dialog.caption;
    apply_key_events(w, w.now_ms);
    const ClientSize size = dialog_client_size(dialog);
    if (!dialog_start(w.window.core, &w.window, proc, size.width, size.height, w.now_ms)) {
        w.open = false;
        w.has_framebuffer = false;
        return false;
    }
    dialog_paint(w.window.core);
    return true;
}

void headless_advance_to(uint64_t ms) {
    HeadlessWorld& w = world();
    if (!w.open) return;
    DialogCore& core = w.window.core;
    while (!core.ended && w.now_ms < ms) {
        ++w.now_ms;
        if (w.tick_hook != nullptr) w.tick_hook(w.now_ms);
        apply_key_events(w, w.now_ms);
        dialog_fire_timers(core, w.now_ms);
        dialog_paint(core);
    }
}

uint64_t headless_now_ms() {
    return world().now_ms;
}
bool headless_dialog_ended() {
    return world().window.core.ended;
}
intptr_t headless_dialog_result() {
    return world().window.core.result;
}
WindowHandle headless_window() {
    return world().open ? &world().window : nullptr;
}

const uint32_t* headless_framebuffer() {
    return world().has_framebuffer ? world().window.core.framebuffer.data() : nullptr;
}
int32_t headless_client_width() {
    return world().window.core.client_width;
}
int32_t headless_client_height() {
    return world().window.core.client_height;
}

intptr_t run_dialog(const DialogTemplate& dialog, DialogProc proc) {
    if (!headless_open(dialog, proc)) return DIALOG_FAILED;
    headless_advance_to(world().run_limit_ms);
    HeadlessWorld& w = world();
    w.open = false;  // the framebuffer stays readable
    return w.window.core.ended ? w.window.core.result : DIALOG_STILL_OPEN;
}

const char* window_error() {
    return "";
}

void set_caption(WindowHandle, const char* caption) {
    world().caption = caption;
}

const char* headless_caption() {
    return world().caption.c_str();
}

void window_system_shutdown() {}

bool key_down(int32_t virtual_key) {
    if (!valid_key(virtual_key)) return false;
    HeadlessWorld& w = world();
    const auto key = static_cast<size_t>(virtual_key);
    const bool result = w.down[key] || w.pressed_since_query[key];
    w.pressed_since_query[key] = false;
    return result;
}

}  // namespace tolka
