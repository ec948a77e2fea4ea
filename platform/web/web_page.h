// The browser backend's side of the page (web/tolka-page.js): what the
// program calls in the page, and what the page calls in the program.
#pragma once

#include <cstdint>

namespace tolka {

// Runs the work that a thread would do (main_thread_work.h), once.
void web_run_main_thread_work();

}  // namespace tolka

extern "C" {
// The page's frame callback: runs the window's clock to the page's time,
// the main thread's work, then paints and shows what changed.
void tolka_web_frame();
// A key of the page's keyboard, as a virtual-key code (window.h), went down
// (1) or up (0).
void tolka_web_key(int32_t virtual_key, int32_t down);
// The worklet of sound `generation` has played `bytes` bytes of it (wrapping
// at 2^32); the page passes each report on.
void tolka_web_audio_played(uint32_t generation, uint32_t bytes);
// The page has the worklet running: blocks may be sent from now on.
void tolka_web_audio_ready();
}
