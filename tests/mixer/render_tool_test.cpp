// tolka-render as a program on tiny songs: the exact end frame, and what a
// signal in the middle of a rendering leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

int16_t sample_at(const std::vector<uint8_t>& pcm, size_t index) {
    return static_cast<int16_t>(pcm[2 * index] | pcm[2 * index + 1] << 8);
}

int peak(const std::vector<uint8_t>& pcm, size_t first_sample, size_t end_sample) {
    int highest = 0;
    for (size_t i = first_sample; i < end_sample; ++i) {
        highest = std::max(highest, std::abs(int{sample_at(pcm, i)}));
    }
    return highest;
}

// --fade: a rendering cut by --seconds ends in silence and is untouched
// before the fade; one that plays to the song's end is not faded at all.
TEST(RenderTool, FadeEndsACutRenderingInSilence) {
    const std::string looped = write_song(tone_song(64, 6), "fade.xm");
    const std::string plain = temp_path("plain.raw");
    const std::string faded = temp_path("faded.raw");
    ASSERT_EQ(run("--raw --seconds 1 " + looped + " " + plain), 0);
    ASSERT_EQ(run("--raw --seconds 1 --fade=0.5 " + looped + " " + faded), 0);
    const std::vector<uint8_t> a = read_bytes(plain);
    const std::vector<uint8_t> b = read_bytes(faded);
    ASSERT_EQ(a.size(), 48000u * 4);
    ASSERT_EQ(b.size(), a.size());
    const size_t fade_start = 24000 * 4;  // bytes: frames * 2 channels * 2 bytes
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + fade_start, b.begin()));
    const size_t samples = 48000 * 2;
    EXPECT_GT(peak(a, samples - 2400, samples), 1000);
    EXPECT_LT(peak(b, samples - 2400, samples), peak(a, samples - 2400, samples) / 10);
    EXPECT_EQ(sample_at(b, samples - 2), 0);
    EXPECT_EQ(sample_at(b, samples - 1), 0);

    const std::string ending = write_song(tone_song(5, 3), "ends.xm");
    ASSERT_EQ(run("--raw -f " + ending + " " + plain), 0);
    ASSERT_EQ(run("--raw -f --seconds 10 --fade 1 " + ending + " " + faded), 0);
    EXPECT_EQ(read_bytes(plain), read_bytes(faded));
    EXPECT_EQ(run("--fade 1 " + ending + " " + faded), 2);
    for (const std::string& path : {looped, ending, plain, faded}) std::remove(path.c_str());
}

// SIGINT and SIGTERM in the middle of a long rendering: the exit code shells
// expect, and a WAV or FLAC file that sox reads, holding what was rendered;
// a second signal (Ctrl-C pressed twice) keeps the first one's exit code.
TEST(RenderTool, SignalLeavesAFileThatSoxReads) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    const std::string song = write_song(tone_song(64, 6), "long.xm");
    const struct {
        int signal_number;
        int second_signal;  // 0: none
        int exit_code;
        const char* extension;
    } cases[] = {
        {SIGINT, 0, 130, "wav"}, {SIGTERM, 0, 143, "flac"}, {SIGINT, SIGTERM, 130, "flac"}};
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
        if (c.second_signal != 0) kill(child, c.second_signal);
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
