// The window shell: one modal dialog window driven by messages, timers,
// repaint requests and polled key state, plus the off-screen Surfaces that
// the viewer draws into. Both backends (SDL2 and headless) offer exactly
// these operations; the program picks one at link time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace tolka {

struct Window;  // defined by the backend
using WindowHandle = Window*;

// Message numbers as the Windows window manager defines them, so that the
// controller's message table reads the same on every backend.
constexpr uint32_t WM_PAINT = 15;
constexpr uint32_t WM_CLOSE = 16;
constexpr uint32_t WM_INITDIALOG = 272;
constexpr uint32_t WM_TIMER = 275;
// Files or folders dropped on the window in one gesture: wparam points to a
// DroppedPaths that lives for the call only.
constexpr uint32_t WM_DROPFILES = 0x0233;

struct DroppedPaths {
    std::vector<std::string> paths;  // as the window system gave them
};

// Windows virtual-key codes; letters use the codes of the capital letters.
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_F1 = 0x70;

// Returns 1 (TRUE) for a handled message, 0 (FALSE) to leave it to the
// default handling.
using DialogProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam,
                                intptr_t lparam);

struct DialogTemplate;  // resources/dialog_template.h

// Result of run_dialog when the window could not be created at all;
// window_error() then says why.
constexpr intptr_t DIALOG_FAILED = -1;

// Creates the window from the template, delivers WM_INITDIALOG, then runs the
// message loop until end_dialog; returns the value given to end_dialog.
intptr_t run_dialog(const DialogTemplate& dialog, DialogProc proc);
// The reason the last run_dialog failed, or "".
const char* window_error();
// Releases what the window system keeps for the process; call once at the
// very end, after the sound device is closed.
void window_system_shutdown();

void end_dialog(WindowHandle window, intptr_t result);
// The window's title bar text (UTF-8).
void set_caption(WindowHandle window, const char* caption);
// Starts (or restarts) timer `id`: WM_TIMER with wparam `id` every
// `period_ms`. Elapsed periods that were not yet delivered coalesce.
void set_timer(WindowHandle window, uint32_t id, uint32_t period_ms);
// Runs the window's handler for the message before it returns.
intptr_t send_message(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
Rect client_rect(WindowHandle window);
// Marks `rect` (clipped to the client area) for repainting without erasing;
// requests coalesce into one WM_PAINT.
void invalidate_rect(WindowHandle window, const Rect& rect);

// True while the key is down, or when it was pressed at any time since the
// previous query for that key.
bool key_down(int32_t virtual_key);

// Makes `surface` a zero-filled canvas of width × height pixels. False when
// the size is not positive, exceeds SURFACE_MAX_PIXELS or the memory can't
// be had; the surface is then left empty (null pixels, zero size).
constexpr int64_t SURFACE_MAX_PIXELS = int64_t{64} * 1024 * 1024;
bool surface_create(Surface& surface, WindowHandle window, int32_t width, int32_t height);
void surface_release(Surface& surface);

// The whole WM_PAINT handling: the art canvas at (0, scroll_offset) and the
// panel at (650, 0), clipped to the part of the client area being repainted.
// A surface without pixels is skipped.
void paint_window(WindowHandle window, const Surface& art_canvas, const Surface& panel_canvas,
                  int32_t scroll_offset);
// Asks for a repaint of the client area below a band of `top_band` rows,
// recording the rectangle in the surface's update_rect.
void repaint_client(WindowHandle window, Surface& surface, int32_t top_band);

}  // namespace tolka
