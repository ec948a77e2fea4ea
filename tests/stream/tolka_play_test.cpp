// tolka-play as a program, without a terminal, on SDL's disk audio driver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "apps/tolka-play/controls.h"
#include "apps/tolka-play/playlist.h"
#include "tests/stream/stream_songs.h"

namespace tolka {
namespace {

struct PlayerRun {
    int exit_code = -1;
    std::string output;  // standard output and standard error
};

// Runs tolka-play on SDL's disk driver (at about twice real time); what the
// device played goes to `played` when given.
PlayerRun run_player(const std::string& arguments, std::vector<uint8_t>* played = nullptr) {
    const std::string base = ::testing::TempDir() + "tolka_play_" + std::to_string(getpid());
    const std::string log = base + ".log";
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + base +
                                ".raw SDL_DISKAUDIODELAY=10 " TOLKA_PLAY_PATH " " + arguments +
                                " </dev/null >" + log + " 2>&1";
    PlayerRun run;
    int status = std::system(command.c_str());
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    const std::vector<uint8_t> bytes = read_file(log);
    run.output.assign(bytes.begin(), bytes.end());
    if (played != nullptr) *played = read_file(base + ".raw");
    std::remove(log.c_str());
    std::remove((base + ".raw").c_str());
    return run;
}

size_t first_sounding_byte(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at < bytes.size() && bytes[at] == 0) ++at;
    return at & ~size_t{3};
}

std::string write_song(const std::vector<uint8_t>& bytes) {
    const std::string path =
        ::testing::TempDir() + "tolka_play_" + std::to_string(getpid()) + ".xm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// --shuffle plays every song once, in some order; without it, as given.
TEST(TolkaPlay, ShuffledPlaylistsHoldEverySongOnce) {
    for (const size_t count : {0, 1, 2, 13, 500}) {
        std::vector<size_t> given(count);
        std::iota(given.begin(), given.end(), size_t{0});
        EXPECT_EQ(playlist_order(count, false), given) << count;
        std::vector<size_t> shuffled = playlist_order(count, true);
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, given) << count;
    }
    // 500 songs kept in the given order by chance: odds of 1 in 500!.
    EXPECT_NE(playlist_order(500, true), playlist_order(500, false));
}

TEST(TolkaPlay, NoLoopEndsByItselfWithoutATerminal) {
    const std::string song =
        write_song(tone_song_bytes({.title = "ending", .rows = 48, .speed = 2}));
    const PlayerRun run = run_player("--no-loop " + song);
    std::remove(song.c_str());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("\"ending\""), std::string::npos) << run.output;
}

// Very short ticks (40 frames at 3000 BPM) leave the player's millisecond
// counter at 0; the song still plays to its last frame, then tolka-play
// ends by itself.
TEST(TolkaPlay, NoLoopPlaysFastSongsToTheirLastFrame) {
    const ToneSong songs[] = {
        {.title = "bpm 255", .rows = 26, .speed = 6, .bpm = 255},     // 1.5 s
        {.title = "bpm 3000", .rows = 60, .speed = 31, .bpm = 3000},  // 1.5 s
    };
    for (const ToneSong& tone : songs) {
        const std::vector<uint8_t> bytes = tone_song_bytes(tone);
        const std::string song = write_song(bytes);
        std::vector<uint8_t> played;
        const PlayerRun run = run_player("--no-loop " + song, &played);
        std::remove(song.c_str());
        EXPECT_EQ(run.exit_code, 0) << tone.title << ": " << run.output;
        const std::vector<uint8_t> expected =
            played_once_bytes(bytes, master_volume_gain(PLAY_START_VOLUME_LEVEL));
        const size_t expected_first = first_sounding_byte(expected);
        const size_t first = first_sounding_byte(played);
        ASSERT_GE(first, expected_first) << tone.title;
        const size_t start = first - expected_first;
        ASSERT_GE(played.size(), start + expected.size())
            << tone.title << ": ended before the song's end";
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin() + start))
            << tone.title;
    }
}

// A song that jumps back to its start ends with --no-loop on the frame where
// it would repeat: not a frame of the repeat is heard.
TEST(TolkaPlay, NoLoopEndsALoopingSongOnItsPlayedOnceFrame) {
    const ToneSong tone{.title = "looping", .rows = 24, .speed = 2, .jumps_back = true};
    const std::vector<uint8_t> bytes = tone_song_bytes(tone);
    const size_t once_bytes = 24 * 2 * 960 * 4;
    std::vector<uint8_t> expected = reference_blocks(bytes, once_bytes / BLOCK_BYTES + 1,
                                                     master_volume_gain(PLAY_START_VOLUME_LEVEL));
    expected.resize(once_bytes);
    const std::string song = write_song(bytes);
    std::vector<uint8_t> played;
    const PlayerRun run = run_player("--no-loop " + song, &played);
    std::remove(song.c_str());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const size_t first = first_sounding_byte(played);
    ASSERT_GE(first, first_sounding_byte(expected));
    const size_t start = first - first_sounding_byte(expected);
    ASSERT_GE(played.size(), start + expected.size()) << "ended before the played-once frame";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin() + start));
    EXPECT_TRUE(std::all_of(played.begin() + start + expected.size(), played.end(),
                            [](uint8_t byte) { return byte == 0; }))
        << "the repeat was heard";
}

// A playlist goes on past a song it can't play, after one line naming the
// file and why; the exit code then says that not everything was played.
TEST(TolkaPlay, PlaylistSkipsWhatIsNotARegularFile) {
    const std::string song =
        write_song(tone_song_bytes({.title = "after", .rows = 24, .speed = 2}));
    const std::string fifo = song + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const PlayerRun run = run_player("--no-loop " + ::testing::TempDir() + " " + fifo + " " + song);
    std::remove(song.c_str());
    std::remove(fifo.c_str());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("cannot open " + fifo + ": not a regular file"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(": not a regular file"), run.output.rfind(": not a regular file"))
        << "the folder was not refused: " << run.output;
    EXPECT_NE(run.output.find("\"after\""), std::string::npos) << run.output;
}

bool device_has_played(const std::string& sink) {
    std::error_code error;
    const auto size = std::filesystem::file_size(sink, error);
    return !error && size > 0;
}

// A looping song plays until a signal ends tolka-play with 128 + its number.
TEST(TolkaPlay, SignalsEndItWithTheShellsExitCodes) {
    const std::string song = write_song(tone_song_bytes({}));
    const std::string sink = ::testing::TempDir() + "tolka_play_signal_" + std::to_string(getpid());
    for (const auto& [signal_number, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        std::remove(sink.c_str());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", sink.c_str(), 1);
            freopen("/dev/null", "w", stdout);
            execl(TOLKA_PLAY_PATH, TOLKA_PLAY_PATH, song.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once the device plays: its handlers are in place by then.
        for (int i = 0; i < 5000 && !device_has_played(sink); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const bool ready = device_has_played(sink);
        kill(child, ready ? signal_number : SIGKILL);
        EXPECT_TRUE(ready) << "tolka-play did not start playing";
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << signal_number;
        EXPECT_EQ(WEXITSTATUS(status), code) << "signal " << signal_number;
    }
    std::remove(sink.c_str());
    std::remove(song.c_str());
}

TEST(TolkaPlay, RefusedSongsGiveOneLineAndExitCode1) {
    std::vector<uint8_t> zero_length = tone_song_bytes({});
    zero_length[64] = 0;
    zero_length[65] = 0;
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {zero_length, "song length 0 or above 256"},
        {tone_song_bytes({.rows = 1}), "could not be started"},  // ends inside the prefill
    };
    for (const auto& [bytes, reason] : cases) {
        const std::string song = write_song(bytes);
        const PlayerRun run = run_player("--no-loop " + song);
        std::remove(song.c_str());
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find("tolka-play: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace tolka
