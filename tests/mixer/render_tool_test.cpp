// tolka-render as a program on tiny songs: the exact end frame, and what a
// signal in the middle of a rendering leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "render_tool_" + std::to_string(getpid()) + "_" + name;
}

std::string write_song(const XmSong& song, const std::string& name) {
    const std::vector<uint8_t> bytes = write_xm(song);
    const std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const std::string& arguments) {
    const int status =
        std::system((TOLKA_RENDER_PATH " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A looped tone from row 0; the song's last row is where its last frames are.
XmSong tone_song(uint16_t rows, uint16_t speed) {
    XmSong song;
    song.speed = speed;
    song.patterns[0].rows = rows;
    song.patterns[0].set(0, 0, {49, 1, 0, 0, 0});
    XmInstrument& instrument = song.instruments.emplace_back();
    instrument.samples.push_back(
        XmSample::looped(XmSample::pcm8({90, 90, -90, -90}), LOOP_FORWARD, 0, 4));
    return song;
}

// 5 rows of 3 ticks of 960 frames: 14400 frames, not a whole number of
// 1024-frame blocks; the last row is heard.
TEST(RenderTool, OutputEndsOnTheSongsLastFrame) {
    const std::string song = write_song(tone_song(5, 3), "tiny.xm");
    const std::string wav = temp_path("tiny.wav");
    const std::string raw = temp_path("tiny.raw");
    ASSERT_EQ(run(song + " " + wav), 0);
    ASSERT_EQ(run("--raw " + song + " " + raw), 0);
    const std::vector<uint8_t> wav_bytes = read_bytes(wav);
    const std::vector<uint8_t> raw_bytes = read_bytes(raw);
    EXPECT_EQ(raw_bytes.size(), 14400u * 4);
    ASSERT_EQ(wav_bytes.size(), 44 + 14400u * 4);
    EXPECT_TRUE(std::equal(raw_bytes.begin(), raw_bytes.end(), wav_bytes.begin() + 44));
    // The last frame still sounds: the final row was not dropped.
    EXPECT_TRUE(raw_bytes[raw_bytes.size() - 4] != 0 || raw_bytes[raw_bytes.size() - 3] != 0);
    for (const std::string& path : {song, wav, raw}) std::remove(path.c_str());
}

// SIGINT and SIGTERM in the middle of a long rendering: the exit code shells
// expect, and a WAV or FLAC file that sox reads, holding what was rendered.
TEST(RenderTool, SignalLeavesAFileThatSoxReads) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    const std::string song = write_song(tone_song(64, 6), "long.xm");
    const struct {
        int signal_number;
        int exit_code;
        const char* extension;
    } cases[] = {{SIGINT, 130, "wav"}, {SIGTERM, 143, "flac"}};
    for (const auto& c : cases) {
        const std::string out = temp_path(std::string("cut.") + c.extension);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(TOLKA_RENDER_PATH, TOLKA_RENDER_PATH, "--loop", "--seconds", "3600", song.c_str(),
                  out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait until the header and some frames are on disk.
        auto written = [&out] {
            std::error_code error;
            const auto size = std::filesystem::file_size(out, error);
            return error ? 0 : size;
        };
        for (int i = 0; i < 2000 && written() < 65536; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(child, c.signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << c.extension;
        const std::string probe = "sox " + out + " -n stat 2>&1 | grep -q '^Length (seconds)'";
        EXPECT_EQ(std::system(probe.c_str()), 0)
            << "sox can't read the interrupted " << c.extension;
        std::remove(out.c_str());
    }
    std::remove(song.c_str());
}

}  // namespace
}  // namespace tolka
