// tolka-play as a program, without a terminal, on SDL's disk audio driver.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/stream/stream_songs.h"

namespace tolka {
namespace {

struct PlayerRun {
    int exit_code = -1;
    std::string output;  // standard output and standard error
};

PlayerRun run_player(const std::string& arguments) {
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
    std::remove(log.c_str());
    std::remove((base + ".raw").c_str());
    return run;
}

std::string write_song(const std::vector<uint8_t>& bytes) {
    const std::string path =
        ::testing::TempDir() + "tolka_play_" + std::to_string(getpid()) + ".xm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(TolkaPlay, NoLoopEndsByItselfWithoutATerminal) {
    const std::string song =
        write_song(tone_song_bytes({.title = "ending", .rows = 48, .speed = 2}));
    const PlayerRun run = run_player("--no-loop " + song);
    std::remove(song.c_str());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("\"ending\""), std::string::npos) << run.output;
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
