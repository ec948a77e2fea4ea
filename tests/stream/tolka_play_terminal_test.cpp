// tolka-play in a terminal (a pseudo-terminal it has as its controlling
// terminal), on SDL's disk audio driver at real time: the status line fits
// the terminal and follows its size, Ctrl-Z gives the terminal back and fg
// takes it again, and quick key presses all count.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/stream/stream_songs.h"

namespace tolka {
namespace {

using namespace std::chrono_literals;

std::string write_song(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::string path =
        ::testing::TempDir() + "tolka_play_tty_" + std::to_string(getpid()) + name + ".xm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The pieces of output between carriage returns and line ends, without the
// "erase to the end of the line" that follows each status line.
std::vector<std::string> screen_lines(const std::string& output) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < output.size(); ++i) {
        if (output.compare(i, 3, "\x1b[K") == 0) {
            i += 2;
        } else if (output[i] == '\r' || output[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += output[i];
        }
    }
    return lines;
}

class PlayerInTerminal {
  public:
    PlayerInTerminal(const std::string& song, unsigned short columns) : song_(song) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        int pid_pipe[2];
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 || pipe(pid_pipe) != 0) return;
        session_ = fork();
        if (session_ == 0) run_session(pid_pipe[1]);
        close(pid_pipe[1]);
        if (read(pid_pipe[0], &player_, sizeof player_) != sizeof player_) player_ = -1;
        close(pid_pipe[0]);
    }
    ~PlayerInTerminal() {
        if (session_ > 0 && !ended_) {
            if (player_ > 0) kill(player_, SIGKILL);
            kill(session_, SIGKILL);
            waitpid(session_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        std::remove((song_ + ".raw").c_str());
    }
    bool started() const { return player_ > 0; }

    // What the player wrote in the next `wait`.
    std::string read_for(std::chrono::milliseconds wait) {
        std::string output;
        const auto end = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd input{master_, POLLIN, 0};
            if (poll(&input, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            output.append(buffer, static_cast<size_t>(got));
        }
        return output;
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    void resize(unsigned short columns) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        ioctl(master_, TIOCSWINSZ, &size);  // the terminal sends SIGWINCH
    }
    bool line_mode() const {
        termios settings{};
        tcgetattr(slave_, &settings);
        return (settings.c_lflag & ICANON) != 0;
    }
    pid_t pid() const { return player_; }
    // Stopped by a signal, as /proc says.
    bool stopped() const {
        std::ifstream stat("/proc/" + std::to_string(player_) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        return state == "T";
    }
    // The exit code, or -1 when it hasn't ended within `wait`.
    int exit_code_within(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(session_, &status, WNOHANG) == session_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            read_for(50ms);  // keeps the terminal's buffer from filling
        }
        return -1;
    }

  private:
    // As a shell does: a session with the terminal as its controlling one,
    // the player in a process group of its own in the foreground (a group
    // whose parent is in another session would not stop on SIGTSTP). The
    // session ends with the player's exit code.
    [[noreturn]] void run_session(int pid_out) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        const pid_t player = fork();
        if (player == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(slave_, getpid());
            signal(SIGTTOU, SIG_DFL);
            dup2(slave_, STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            close(master_);
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", (song_ + ".raw").c_str(), 1);
            execl(TOLKA_PLAY_PATH, TOLKA_PLAY_PATH, song_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (write(pid_out, &player, sizeof player) != sizeof player) _exit(126);
        int status = 0;
        while (waitpid(player, &status, 0) == player && !WIFEXITED(status) &&
               !WIFSIGNALED(status)) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    std::string song_;
    int master_ = -1;
    int slave_ = -1;
    pid_t session_ = -1;
    pid_t player_ = -1;
    bool ended_ = false;
};

// A song of 8 short rows that loops about three times a second, with a long
// title: at 40 columns the line must shorten it and leave the bar out.
TEST(TolkaPlayTerminal, StatusLineFitsTheTerminalAndFollowsItsSize) {
    const std::string song = write_song(
        tone_song_bytes({.title = "a looping song with a long title", .rows = 8, .speed = 2}),
        "loop");
    PlayerInTerminal player(song, 40);
    ASSERT_TRUE(player.started());
    const std::vector<std::string> narrow = screen_lines(player.read_for(2000ms));
    bool looped = false;
    for (const std::string& line : narrow) {
        if (line.rfind(song, 0) == 0) continue;  // the song's first line, once
        EXPECT_LT(line.size(), 40u) << line;
        EXPECT_EQ(line.find('['), std::string::npos) << line;
        looped = looped || line.find("loop 2") != std::string::npos;
    }
    EXPECT_TRUE(looped) << "no \"loop 2\" in the status lines";
    player.resize(150);
    bool bar = false;
    for (const std::string& line : screen_lines(player.read_for(1000ms))) {
        EXPECT_LT(line.size(), 150u) << line;
        bar = bar || line.find(" [") != std::string::npos;
    }
    EXPECT_TRUE(bar) << "the status line did not grow with the terminal";
    player.type("q");
    EXPECT_EQ(player.exit_code_within(3000ms), 0);
    std::remove(song.c_str());
}

// Ctrl-Z: the terminal is in line mode while the player is stopped; after
// fg (SIGCONT), a key works without Enter again.
TEST(TolkaPlayTerminal, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
    const std::string song = write_song(tone_song_bytes({}), "stop");
    PlayerInTerminal player(song, 80);
    ASSERT_TRUE(player.started());
    player.read_for(700ms);
    EXPECT_FALSE(player.line_mode());
    kill(player.pid(), SIGTSTP);
    for (int wait = 0; wait < 100 && !player.stopped(); ++wait) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(player.stopped());
    EXPECT_TRUE(player.line_mode()) << "the terminal was left without line mode";
    kill(player.pid(), SIGCONT);
    player.read_for(500ms);
    EXPECT_FALSE(player.line_mode());
    player.type("q");
    EXPECT_EQ(player.exit_code_within(3000ms), 0) << "q did nothing after the continue";
    std::remove(song.c_str());
}

// Ten presses of Right 50 ms apart move ten orders, though the device plays
// an order later than it is asked for; h shows the keys.
TEST(TolkaPlayTerminal, QuickOrderKeysAllCount) {
    const std::string song =
        write_song(tone_song_bytes({.orders = std::vector<uint8_t>(16, 0)}), "orders");
    PlayerInTerminal player(song, 120);
    ASSERT_TRUE(player.started());
    player.read_for(700ms);
    for (int press = 0; press < 10; ++press) {
        player.type("\x1b[C");
        player.read_for(50ms);
    }
    const std::vector<std::string> lines = screen_lines(player.read_for(1000ms));
    std::string last;
    for (const std::string& line : lines) {
        if (line.find("order ") != std::string::npos) last = line;
    }
    EXPECT_NE(last.find("order 010"), std::string::npos) << last;
    player.type("h");
    EXPECT_NE(player.read_for(500ms).find("previous, next order"), std::string::npos);
    player.type("q");
    EXPECT_EQ(player.exit_code_within(3000ms), 0);
    std::remove(song.c_str());
}

}  // namespace
}  // namespace tolka
