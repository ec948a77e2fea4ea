// The part of the dialog window that both backends share: the message
// handler, the timers, the invalid region and the client-area framebuffer
// that paint_window draws into. A backend owns one DialogCore per window and
// drives it from its own clock and event source.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_buffer.h"
#include "platform/window.h"

namespace tolka {

struct DialogTimer {
    uint32_t id;
    uint32_t period_ms;
    uint64_t due_ms;
};

struct DialogCore {
    WindowHandle window = nullptr;
    DialogProc proc = nullptr;
    int32_t client_width = 0;
    int32_t client_height = 0;
    PixelBuffer framebuffer;          // client area, 0x00RRGGBB, row-major
    std::vector<DialogTimer> timers;  // in the order they were started
    uint64_t now_ms = 0;              // the backend's clock, as last told
    bool invalid = false;
    Rect invalid_rect{};  // bounding box of the pending repaint requests
    Rect paint_rect{};    // the rectangle of the WM_PAINT being handled
    // The framebuffer pixels that paints changed since the backend last put
    // them on screen (their bounding box); the backend clears `changed`.
    bool changed = false;
    Rect changed_rect{};
    bool ended = false;
    intptr_t result = 0;
};

// Adds `rect` to the changed part of the framebuffer.
void mark_changed(DialogCore& core, const Rect& rect);

// Supplied by each backend: the core of one of its windows.
DialogCore& dialog_core(WindowHandle window);

// Sets up the core for a client area of the given size (framebuffer black),
// delivers WM_INITDIALOG and marks the whole client area for painting, as a
// window that is shown for the first time is. False, and no message, when
// the memory for the framebuffer can't be had.
bool dialog_start(DialogCore& core, WindowHandle window, DialogProc proc, int32_t client_width,
                  int32_t client_height, uint64_t now_ms);
// Delivers WM_TIMER once for every timer whose period has elapsed at
// `now_ms`, earliest first; periods that were missed coalesce into one.
void dialog_fire_timers(DialogCore& core, uint64_t now_ms);
// Delivers WM_PAINT when part of the client area is invalid; true if it did.
bool dialog_paint(DialogCore& core);
// The close box: delivers WM_CLOSE; a handler that doesn't take it gets the
// default handling, which ends the dialog.
void dialog_close_request(DialogCore& core);
// The earliest time at which a timer is due, or UINT64_MAX without timers.
uint64_t dialog_next_due(const DialogCore& core);

}  // namespace tolka
