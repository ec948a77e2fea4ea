// Controls of the headless window backend: a virtual clock in milliseconds,
// scripted key presses and holds, and the client-area framebuffer. Nothing
// here waits for real time; the same script always gives the same run.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace tolka {

struct DialogTemplate;

// run_dialog's result when the run limit was reached with the window open.
constexpr intptr_t DIALOG_STILL_OPEN = -2;

// Back to time 0, no keys, no window, no run limit (run_dialog then runs
// until the dialog ends).
void headless_reset();
// run_dialog stops at this virtual time and returns DIALOG_STILL_OPEN.
void headless_set_run_limit(uint64_t ms);

// A tap: the key counts as pressed since the previous query from `at_ms` on,
// without being down.
void headless_tap_key(int32_t virtual_key, uint64_t at_ms);
// The key is down from `from_ms` up to, not including, `to_ms`.
void headless_hold_key(int32_t virtual_key, uint64_t from_ms, uint64_t to_ms);

// Stepwise running, for tests that look at the state between steps.
// Opens the window at the current virtual time (delivers WM_INITDIALOG and
// the first paint). False if a window is already open.
bool headless_open(const DialogTemplate& dialog, DialogProc proc);
// Runs the clock forward to `ms`: per millisecond the scripted keys of that
// time, then the due timers, then a paint if one was asked for. Stops early
// when the dialog ends.
void headless_advance_to(uint64_t ms);
uint64_t headless_now_ms();
// Called once per virtual millisecond, before that millisecond's keys and
// timers (for example to let the headless sound device play it).
using HeadlessTickHook = void (*)(uint64_t now_ms);
void headless_set_tick_hook(HeadlessTickHook hook);
bool headless_dialog_ended();
intptr_t headless_dialog_result();
WindowHandle headless_window();

// The client area as last painted; it stays readable after the dialog ends
// until the next reset or open. Null before the first open.
const uint32_t* headless_framebuffer();
int32_t headless_client_width();
int32_t headless_client_height();
// The window's caption: the template's, or the last set_caption's.
const char* headless_caption();

}  // namespace tolka
