#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "viewer/assets/credits.h"
#include "viewer/assets/logo.h"
#include "viewer/fonts.h"

namespace tolka {
namespace {

TEST(CreditsText, LengthDashRunsAndEnding) {
    EXPECT_EQ(sizeof CreditsText, 584u);
    EXPECT_EQ(std::strlen(CreditsText), 581u);
    for (size_t i = 581; i < 584; ++i) EXPECT_EQ(CreditsText[i], 0);

    const std::string text(CreditsText);
    EXPECT_EQ(text.find_first_not_of(' '), 29u);
    std::vector<size_t> runs;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '-') {
            ++i;
            continue;
        }
        const size_t end = text.find_first_not_of('-', i);
        runs.push_back(end - i);
        i = end;
    }
    EXPECT_EQ(runs, (std::vector<size_t>{20, 14, 10, 15, 35, 35, 14, 28}));
    const std::string ending =
        " thanks for watching this scroller, now press 'Z' for a bonus tune!!!" +
        std::string(35, ' ');
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    EXPECT_EQ(text.substr(text.size() - ending.size() - 28, 28), std::string(28, '-'));
}

TEST(LogoPicture, TwelveIndicesMostlyClearOrWhite) {
    std::set<uint8_t> used(LogoPicture, LogoPicture + LOGO_WIDTH * LOGO_HEIGHT);
    EXPECT_EQ(used.size(), 12u);
    size_t clear = 0, white = 0;
    for (uint8_t index : LogoPicture) {
        clear += index == 0;
        white += index == 255;
    }
    const size_t total = LOGO_WIDTH * LOGO_HEIGHT;
    EXPECT_GT(clear, total * 2 / 5);
    EXPECT_LT(clear, total / 2);
    EXPECT_GT(white, (total - clear) / 2);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(LogoPalette[i], DefaultPalette[i]);
}

}  // namespace
}  // namespace tolka
