// The terminal's keys for tolka-play: raw input while playing, restored on
// exit.
#pragma once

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
    quit
};

// Switches the terminal on standard input to unbuffered input without echo
// for its lifetime (Ctrl-C still raises SIGINT).
class RawKeyboard {
  public:
    RawKeyboard();
    ~RawKeyboard();
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    // The next key, waiting at most timeout_ms; none when nothing came or on
    // keys that mean nothing here.
    PlayKey read_key(int timeout_ms);

  private:
    bool restore_ = false;
    unsigned char saved_[64] = {};  // the struct termios in force before
};

}  // namespace tolka
