// A sound device that doesn't open is reported once per process, with the
// reason; audio_open_error follows every open.
#include "platform/audio_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

namespace tolka {
namespace {

std::vector<std::string> reports;

void record(const char* reason) {
    reports.emplace_back(reason);
}

TEST(AudioFailure, ReportedOnceWithTheReason) {
    audio_set_failure_report(record);
    headless_audio_set_available(false);
    EXPECT_EQ(audio_open(), nullptr);
    EXPECT_EQ(audio_open(), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(audio_open_error(), reports[0]);

    headless_audio_set_available(true);
    AudioDevice* device = audio_open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(audio_open_error(), "");
    audio_close(device);

    headless_audio_set_available(false);
    EXPECT_EQ(audio_open(), nullptr);
    EXPECT_EQ(reports.size(), 1u);  // once per process
    headless_audio_set_available(true);
    audio_set_failure_report(nullptr);
}

TEST(AudioFailure, ReasonsGoOnOneLine) {
    audio_note_open_failure("first\nsecond\r\n");
    EXPECT_EQ(audio_open_error(), "first second  ");
    audio_note_open_failure(nullptr);
    EXPECT_EQ(audio_open_error(), "no reason given");
    audio_note_open_success();
}

}  // namespace
}  // namespace tolka
