// The order of the keys in the 100 ms tick and the scroll keys of the 50 ms
// tick, with scripted holds and taps.
#include <string>

#include "player/player.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/assets/tables.h"
#include "viewer/fonts.h"

namespace tolka {
namespace {

std::string lines(int count) {
    return std::string(static_cast<size_t>(count), '\n');
}

struct KeyPairCase {
    const char* name;
    int32_t first;   // earlier in the key tick's order: acts
    int32_t second;  // not looked at
    int32_t art_index;
    int32_t song_index;
    const char* player_title;
    bool font437;
};

class KeyTickOrder : public ViewerTest, public ::testing::WithParamInterface<KeyPairCase> {};

TEST_P(KeyTickOrder, OnlyTheFirstPressedKeyActs) {
    write_all_art();
    write_all_songs();
    const KeyPairCase& c = GetParam();
    headless_hold_key(c.first, 50, 150);
    headless_hold_key(c.second, 50, 150);
    open_viewer();
    run_to(100);
    EXPECT_EQ(state().art_index, c.art_index);
    EXPECT_EQ(state().song_index, c.song_index);
    EXPECT_STREQ(player_get_title(), c.player_title);
    EXPECT_EQ(font437_selected(state()), c.font437);
    EXPECT_EQ(state().title_line[0], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, KeyTickOrder,
    ::testing::Values(KeyPairCase{"RightBeforeLeft", VK_RIGHT, VK_LEFT, 2, 0, "song 0", true},
                      KeyPairCase{"LeftBeforeS", VK_LEFT, 'S', 0, 0, "song 0", true},
                      KeyPairCase{"SBeforeF1", 'S', VK_F1, 1, 1, "song 1", true},
                      KeyPairCase{"ZBeforeA", 'Z', 'A', 1, 0, "bonus", true},
                      KeyPairCase{"ABeforeF1", 'A', VK_F1, 1, 16, "song 16", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap that the key tick did not look at is still pending afterwards.
TEST_F(ViewerTest, AnUnlookedAtTapActsInALaterTick) {
    write_all_art();
    headless_hold_key(VK_RIGHT, 50, 150);
    headless_tap_key(VK_F1, 60);
    open_viewer();
    run_to(100);
    EXPECT_TRUE(font437_selected(state()));
    run_to(200);
    EXPECT_FALSE(font437_selected(state()));
}

TEST_F(ViewerTest, HoldingAKeyStopsTheTitleLineAndF1TogglesEveryTick) {
    write_all_songs();
    headless_hold_key(VK_F1, 50, 350);
    open_viewer();

    run_to(100);
    EXPECT_FALSE(font437_selected(state()));
    run_to(200);
    EXPECT_TRUE(font437_selected(state()));
    run_to(300);
    EXPECT_FALSE(font437_selected(state()));
    EXPECT_EQ(state().title_line[0], '\0');
    run_to(400);
    EXPECT_NE(std::string(state().title_line).find(song_title(0)), std::string::npos);
}

struct ScrollCase {
    const char* name;
    int line_count;
    int down_ticks;  // scroll ticks with Down held
    int32_t expected_offset;
};

class ScrollBounds : public ViewerTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBounds, DownStopsAtTheLowestOffset) {
    const ScrollCase& c = GetParam();
    write_art(ArtTable[1], lines(c.line_count));
    headless_hold_key(VK_DOWN, 1, 50 * c.down_ticks + 1);
    open_viewer();
    run_to(50 * c.down_ticks);
    EXPECT_EQ(state().scroll_offset, c.expected_offset);
}

// The lowest offset is 240 - 8 * line_count, reached in steps of 4.
INSTANTIATE_TEST_SUITE_P(Lines, ScrollBounds,
                         ::testing::Values(ScrollCase{"ThirtyLinesDontScroll", 30, 5, 0},
                                           ScrollCase{"ThirtyOneLinesScrollTwice", 31, 5, -8},
                                           ScrollCase{"ManyLinesStopAtTheirBound", 100, 200,
                                                      240 - 800},
                                           ScrollCase{"ManyLinesMoveFourPerTick", 100, 3, -12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, UpAtTheTopDoesNothing) {
    write_art(ArtTable[1], lines(100));
    headless_hold_key(VK_UP, 1, 500);
    open_viewer();
    run_to(500);
    EXPECT_EQ(state().scroll_offset, 0);
}

// Down and Up are looked at independently in each scroll tick: together
// they cancel, except at a lower bound below 0, where only Up can act.
TEST_F(ViewerTest, DownAndUpTogether) {
    write_art(ArtTable[1], lines(31));  // lowest offset -8
    headless_hold_key(VK_DOWN, 1, 1000);
    headless_hold_key(VK_UP, 201, 1000);
    open_viewer();

    run_to(200);
    EXPECT_EQ(state().scroll_offset, -8);
    run_to(250);
    EXPECT_EQ(state().scroll_offset, -4);
    run_to(300);  // Down -8, Up -4
    EXPECT_EQ(state().scroll_offset, -4);
    run_to(600);
    EXPECT_EQ(state().scroll_offset, -4);
}

}  // namespace
}  // namespace tolka
