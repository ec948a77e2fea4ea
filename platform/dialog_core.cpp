#include "platform/dialog_core.h"

#include <algorithm>
#include <limits>

namespace tolka {
namespace {

Rect clip_to_client(const DialogCore& core, const Rect& rect) {
    Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                 std::min(rect.right, core.client_width),
                 std::min(rect.bottom, core.client_height)};
    return clipped;
}

bool is_empty(const Rect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

Rect bounding_box(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

bool dialog_start(DialogCore& core, WindowHandle window, DialogProc proc, int32_t client_width,
                  int32_t client_height, uint64_t now_ms) {
    core = DialogCore{};
    core.window = window;
    core.proc = proc;
    core.client_width = client_width;
    core.client_height = client_height;
    core.framebuffer =
        PixelBuffer::make(static_cast<size_t>(client_width) * static_cast<size_t>(client_height));
    if (!core.framebuffer) return false;
    core.now_ms = now_ms;
    mark_changed(core, Rect{0, 0, client_width, client_height});  // a new window shows nothing yet
    proc(window, WM_INITDIALOG, 0, 0);
    invalidate_rect(window, client_rect(window));
    return true;
}

void mark_changed(DialogCore& core, const Rect& rect) {
    if (is_empty(rect)) return;
    core.changed_rect = core.changed ? bounding_box(core.changed_rect, rect) : rect;
    core.changed = true;
}

void dialog_fire_timers(DialogCore& core, uint64_t now_ms) {
    core.now_ms = now_ms;
    for (;;) {
        // A handler may start timers, so look the list up afresh each time.
        DialogTimer* next = nullptr;
        for (DialogTimer& timer : core.timers) {
            if (timer.due_ms <= now_ms && (next == nullptr || timer.due_ms < next->due_ms)) {
                next = &timer;
            }
        }
        if (next == nullptr || core.ended) return;
        next->due_ms += next->period_ms;
        if (next->due_ms <= now_ms) next->due_ms = now_ms + next->period_ms;
        core.proc(core.window, WM_TIMER, next->id, 0);
    }
}

bool dialog_paint(DialogCore& core) {
    if (!core.invalid || core.ended) return false;
    core.paint_rect = core.invalid_rect;
    core.invalid = false;
    core.proc(core.window, WM_PAINT, 0, 0);
    core.paint_rect = Rect{};
    return true;
}

void dialog_close_request(DialogCore& core) {
    if (core.ended) return;
    if (core.proc(core.window, WM_CLOSE, 0, 0) == 0) end_dialog(core.window, 0);
}

uint64_t dialog_next_due(const DialogCore& core) {
    uint64_t next = std::numeric_limits<uint64_t>::max();
    for (const DialogTimer& timer : core.timers) next = std::min(next, timer.due_ms);
    return next;
}

void end_dialog(WindowHandle window, intptr_t result) {
    DialogCore& core = dialog_core(window);
    core.ended = true;
    core.result = result;
}

void set_timer(WindowHandle window, uint32_t id, uint32_t period_ms) {
    DialogCore& core = dialog_core(window);
    // A zero period would fire on every pass of the loop; one ms is the floor.
    const uint32_t period = std::max<uint32_t>(period_ms, 1);
    for (DialogTimer& timer : core.timers) {
        if (timer.id == id) {
            timer.period_ms = period;
            timer.due_ms = core.now_ms + period;
            return;
        }
    }
    core.timers.push_back(DialogTimer{id, period, core.now_ms + period});
}

intptr_t send_message(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    DialogCore& core = dialog_core(window);
    return core.proc(window, message, wparam, lparam);
}

Rect client_rect(WindowHandle window) {
    const DialogCore& core = dialog_core(window);
    return Rect{0, 0, core.client_width, core.client_height};
}

void invalidate_rect(WindowHandle window, const Rect& rect) {
    DialogCore& core = dialog_core(window);
    const Rect clipped = clip_to_client(core, rect);
    if (is_empty(clipped)) return;
    core.invalid_rect = core.invalid ? bounding_box(core.invalid_rect, clipped) : clipped;
    core.invalid = true;
}

}  // namespace tolka
