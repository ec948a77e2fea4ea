#include "apps/tolka-play/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace tolka {

static_assert(sizeof(termios) <= 64, "RawKeyboard keeps the saved settings inline");

namespace {

bool next_byte(unsigned char& byte, int timeout_ms) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, timeout_ms) <= 0) return false;
    return read(STDIN_FILENO, &byte, 1) == 1;
}

// Arrow keys arrive as ESC [ C (right) and ESC [ D (left); the rest of a
// sequence follows at once, so a short wait is enough.
PlayKey escape_sequence() {
    unsigned char bracket = 0;
    unsigned char final_byte = 0;
    if (!next_byte(bracket, 20) || (bracket != '[' && bracket != 'O')) return PlayKey::none;
    if (!next_byte(final_byte, 20)) return PlayKey::none;
    if (final_byte == 'C') return PlayKey::next_order;
    if (final_byte == 'D') return PlayKey::previous_order;
    return PlayKey::none;
}

}  // namespace

RawKeyboard::RawKeyboard() {
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
    std::memcpy(saved_, &settings, sizeof settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    restore_ = tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

RawKeyboard::~RawKeyboard() {
    if (!restore_) return;
    termios settings{};
    std::memcpy(&settings, saved_, sizeof settings);
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

PlayKey RawKeyboard::read_key(int timeout_ms) {
    unsigned char byte = 0;
    if (!next_byte(byte, timeout_ms)) return PlayKey::none;
    switch (byte) {
        case ' ':
            return PlayKey::pause;
        case '+':
        case '=':
            return PlayKey::louder;
        case '-':
        case '_':
            return PlayKey::quieter;
        case 'n':
        case 'N':
            return PlayKey::next_song;
        case 'p':
        case 'P':
            return PlayKey::previous_song;
        case 'q':
        case 'Q':
            return PlayKey::quit;
        case 0x1B:
            return escape_sequence();
        default:
            return PlayKey::none;
    }
}

}  // namespace tolka
