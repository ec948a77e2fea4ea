#include "apps/tolka-play/keyboard.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tolka {

const char* const PLAY_KEYS_TEXT =
    "  space       pause, go on\n"
    "  + -         louder, quieter\n"
    "  left right  previous, next order\n"
    "  p n         previous, next song\n"
    "  h ?         these keys\n"
    "  q           quit\n";

namespace {

constexpr size_t DEFAULT_COLUMNS = 80;

// The settings that the signal handlers switch between: the ones in force
// before, and ours.
termios saved_settings{};
termios raw_settings{};
std::atomic<bool> keyboard_active{false};
std::atomic<bool> redraw_wanted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// A process in the background may not change the terminal's settings (it
// would be stopped by SIGTTOU) nor read from it (SIGTTIN).
bool in_foreground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void set_terminal(const termios& settings) {
    if (in_foreground()) tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

void on_stop_key(int);

void catch_signal(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// Ctrl-Z: the terminal goes back to the shell as it was, then the program
// stops as it would without this handler.
void on_stop_key(int) {
    const int saved_errno = errno;
    if (keyboard_active.load()) set_terminal(saved_settings);
    catch_signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    catch_signal(SIGTSTP, on_stop_key);
    errno = saved_errno;
}

// fg or bg: our settings again when the terminal is ours.
void on_continue(int) {
    const int saved_errno = errno;
    if (keyboard_active.load()) set_terminal(raw_settings);
    redraw_wanted.store(true);
    errno = saved_errno;
}

void on_resize(int) {
    redraw_wanted.store(true);
}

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
    if (tcgetattr(STDIN_FILENO, &saved_settings) != 0) return;
    raw_settings = saved_settings;
    raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    keyboard_active.store(true);
    catch_signal(SIGTSTP, on_stop_key);
    catch_signal(SIGCONT, on_continue);
    catch_signal(SIGWINCH, on_resize);
    // Started in the background, the program takes the terminal at fg.
    set_terminal(raw_settings);
}

RawKeyboard::~RawKeyboard() {
    if (!keyboard_active.exchange(false)) return;
    catch_signal(SIGTSTP, SIG_DFL);
    set_terminal(saved_settings);
}

bool RawKeyboard::take_redraw() {
    return redraw_wanted.exchange(false);
}

PlayKey RawKeyboard::read_key(int timeout_ms) {
    if (!in_foreground()) {
        poll(nullptr, 0, timeout_ms);
        return PlayKey::none;
    }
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
        case 'h':
        case 'H':
        case '?':
            return PlayKey::show_keys;
        case 'q':
        case 'Q':
            return PlayKey::quit;
        case 0x1B:
            return escape_sequence();
        default:
            return PlayKey::none;
    }
}

size_t terminal_columns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return DEFAULT_COLUMNS;
    return size.ws_col;
}

}  // namespace tolka
