// The terminal's keys for tolka-play: raw input while playing, the terminal
// given back while the program is stopped (Ctrl-Z) and at exit.
#pragma once

#include <cstddef>

namespace tolka {

enum class PlayKey {
    none,
    pause,
    louder,
    quieter,
    previous_order,
    next_order,
    previous_song,
    next_song,
    show_keys,
    quit
};

// What the keys do, one line each, for the help key.
extern const char* const PLAY_KEYS_TEXT;

// Switches the terminal on standard input to unbuffered input without echo
// for its lifetime (Ctrl-C still raises SIGINT). Ctrl-Z gives the terminal
// back before the program stops, and fg (SIGCONT) takes it again. One at a
// time in a process.
class RawKeyboard {
  public:
    RawKeyboard();
    ~RawKeyboard();
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    // The next key, waiting at most timeout_ms; none when nothing came, on
    // keys that mean nothing here, and while the program runs in the
    // background (reading would stop it).
    PlayKey read_key(int timeout_ms);

    // True once after the terminal was resized or the program continued:
    // the status line is to be drawn again at once.
    bool take_redraw();
};

// The width of the terminal on standard output; 80 when it doesn't say.
size_t terminal_columns();

}  // namespace tolka
