// The viewer's entry and the logic of its one window: messages, timers,
// polled keys, the art and song tables and the whole-file loader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "viewer/viewer_state.h"

namespace tolka {

// Timer ids. TIMER_REDRAW is never started: request_redraw sends it.
constexpr uint16_t TIMER_REDRAW = 1;
constexpr uint16_t TIMER_FRAME = 2;
constexpr uint16_t TIMER_SCROLL = 3;
constexpr uint16_t TIMER_KEYS = 4;
constexpr uint32_t TIMER_FRAME_MS = 10;
constexpr uint32_t TIMER_SCROLL_MS = 50;
constexpr uint32_t TIMER_KEYS_MS = 100;

constexpr int32_t SCROLL_STEP = 4;
constexpr int32_t REDRAW_TOP_BAND = 16;
// Shown, once redrawn, when not even the first art file could be read.
inline constexpr char NO_FILE_TEXT[] = "                           No File Loaded";

// The process's one ViewerState.
ViewerState& viewer_state();

// Captures the working directory and runs the viewer window; 0 when the
// window ran and closed, 1 when no window could be made.
int viewer_main();
intptr_t viewer_dialog_proc(WindowHandle window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);

// Art files larger than this are not read: the art on screen stays, as for
// a missing file. Far above any drawing, it bounds the memory and the time
// one key press can cost.
constexpr uint64_t ART_FILE_MAX_BYTES = uint64_t{16} * 1024 * 1024;

// The whole file, zero-terminated, in a zero-filled buffer of size + 1
// bytes; null when it can't be opened, sized or allocated, or is larger than
// ART_FILE_MAX_BYTES.
// The file's size goes to `size` when given.
std::unique_ptr<char[]> read_text_file(const char* path, uint64_t* size = nullptr);
// read_text_file into the state's text_buffer, replacing the previous one.
bool load_text_file(ViewerState& state, const char* path);

// working_directory + folder + name into `out`, the backslashes of folder
// and name turned into slashes (the working directory's are kept); false,
// leaving nothing
// usable, when the result would not fit in PATH_CHARS (never truncated) or
// there is no working directory.
bool build_path(char (&out)[PATH_CHARS], const ViewerState& state, const char* folder,
                const char* name);

void show_art(ViewerState& state, WindowHandle window);

struct ListedPack;
// The listed pack's art file `index`, zero-terminated, and its size; null
// when there is none or it can't be read (then the art on screen stays).
std::unique_ptr<char[]> read_listed_art(const ListedPack& listed, int32_t index,
                                        uint64_t* size = nullptr);
// Starts a song of the listed pack from memory: once through, then the
// player goes idle; false (and silence) when it can't be read or loaded.
bool start_listed_entry(ListedPack& listed, const std::string& name);
void start_listed_song(ViewerState& state, ListedPack& listed);
// The listed pack's credits, its first art file (or the one it was opened
// on) in the file's own colours; "No File Loaded" while it has none.
void lay_out_listed_art(ViewerState& state, WindowHandle window, const ListedPack& listed);
void start_song(const ViewerState& state, const char* relative_path);
void toggle_font(ViewerState& state);
void compose_title_line(ViewerState& state);
void request_redraw(WindowHandle window);

}  // namespace tolka
