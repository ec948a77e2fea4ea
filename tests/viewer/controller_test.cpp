// Start-up, loading art files and the song keys, through the headless window.
#include <cstring>
#include <string>

#include "player/player.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/art_canvas.h"
#include "viewer/assets/tables.h"

namespace tolka {
namespace {

const std::string TITLE_PREFIX = std::string(27, ' ') + "current song : ";

TEST_F(ViewerTest, StartsWithTheInformationFileAndTheFirstSong) {
    write_all_art();
    write_all_songs();
    write_art(ArtTable[1], "#info\n#two\n#three\n");
    open_viewer();

    EXPECT_EQ(state().art_index, 1);
    EXPECT_EQ(state().song_index, 0);
    EXPECT_EQ(state().line_count, 3);
    EXPECT_STREQ(state().text, "#info\n#two\n#three\n");
    EXPECT_EQ(state().art_canvas.height, 3 * 8 + 800);
    EXPECT_STREQ(player_get_title(), song_title(0).c_str());
    EXPECT_TRUE(art_on_screen_matches_canvas());
    EXPECT_TRUE(canvas_has_ink(100, 108));

    // The title line is composed first by the key tick at 100 ms.
    run_to(99);
    EXPECT_EQ(state().title_line[0], '\0');
    run_to(100);
    EXPECT_EQ(std::string(state().title_line), TITLE_PREFIX + song_title(0) + std::string(27, ' '));
}

TEST_F(ViewerTest, WithoutTheInformationFileTheNoFileTextStaysBlackUntilARedraw) {
    write_all_songs();
    open_viewer();

    EXPECT_EQ(state().art_index, 1);
    EXPECT_STREQ(state().text, NO_FILE_TEXT);
    EXPECT_EQ(state().line_count, 0);
    EXPECT_FALSE(canvas_has_ink(0, state().art_canvas.height));

    headless_tap_key(VK_F1, 150);
    run_to(200);
    // 27 spaces put the words at x = 216 on row 100.
    EXPECT_FALSE(canvas_has_ink(0, 100));
    bool ink_before_216 = false;
    bool ink_from_216 = false;
    for (int32_t y = 100; y < 108; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            const bool ink = state().art_canvas.pixels[y * 650 + x] != 0;
            (x < 216 ? ink_before_216 : ink_from_216) |= ink;
        }
    }
    EXPECT_FALSE(ink_before_216);
    EXPECT_TRUE(ink_from_216);
}

// The first load looks for the bare name in the working directory: a copy
// there is laid out (but not drawn) when the information file is missing.
TEST_F(ViewerTest, FirstLoadUsesTheBareNameInTheWorkingDirectory) {
    write_art(ArtTable[0], "in the root\n\n\n\n", /*in_root=*/true);
    open_viewer();

    EXPECT_EQ(state().art_index, 1);
    EXPECT_STREQ(state().text, "in the root\n\n\n\n");
    EXPECT_EQ(state().line_count, 4);
    EXPECT_FALSE(canvas_has_ink(0, state().art_canvas.height));
}

TEST_F(ViewerTest, AMissingArtFileKeepsTheArtOnScreenAndTheIndexMoves) {
    write_all_art();
    std::filesystem::remove(root_ / "ascii" / ArtTable[3]);
    headless_tap_key(VK_RIGHT, 100);  // to 2
    headless_tap_key(VK_RIGHT, 200);  // to 3, missing
    headless_tap_key(VK_RIGHT, 300);  // to 4
    open_viewer();

    run_to(100);
    EXPECT_STREQ(state().text, "art 2\n");
    run_to(200);
    EXPECT_EQ(state().art_index, 3);
    EXPECT_STREQ(state().text, "art 2\n");
    EXPECT_TRUE(canvas_has_ink(100, 108));
    run_to(300);
    EXPECT_EQ(state().art_index, 4);
    EXPECT_STREQ(state().text, "art 4\n");
}

TEST_F(ViewerTest, AnEmptyArtFileLoadsAsABlackCanvas) {
    write_all_art();
    write_art(ArtTable[2], "");
    headless_hold_key(VK_DOWN, 0, 1000);
    headless_tap_key(VK_RIGHT, 500);
    write_art(ArtTable[1], std::string(100, '\n'));
    open_viewer();

    run_to(450);
    EXPECT_LT(state().scroll_offset, 0);
    run_to(500);
    EXPECT_STREQ(state().text, "");
    EXPECT_EQ(state().line_count, 0);
    EXPECT_EQ(state().scroll_offset, 0);
    EXPECT_EQ(state().art_canvas.width, 650);
    EXPECT_EQ(state().art_canvas.height, 800);
    EXPECT_FALSE(canvas_has_ink(0, 800));
}

// A canvas over 64 Mi pixels counts as a failed load.
TEST_F(ViewerTest, AnArtFileTooTallForACanvasIsAFailedLoad) {
    write_all_art();
    write_art(ArtTable[2], std::string(13000, '\n'));
    headless_tap_key(VK_RIGHT, 100);
    open_viewer();

    run_to(100);
    EXPECT_EQ(state().art_index, 2);
    EXPECT_STREQ(state().text, "art 1\n");
    EXPECT_EQ(state().art_canvas.height, 808);
    EXPECT_TRUE(canvas_has_ink(100, 108));
}

TEST_F(ViewerTest, EscClosesTheWindowAtTheNextScrollTick) {
    headless_tap_key(VK_ESCAPE, 60);
    open_viewer();
    run_to(1000);
    EXPECT_TRUE(headless_dialog_ended());
    EXPECT_EQ(headless_dialog_result(), 0);
    EXPECT_EQ(headless_now_ms(), 100u);
}

struct IndexCase {
    const char* name;
    int32_t key;
    int taps;
    int32_t expected_index;
};

class ArtIndexWrap : public ViewerTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(ArtIndexWrap, MovesAroundTheTable) {
    write_all_art();
    const IndexCase& c = GetParam();
    for (int i = 0; i < c.taps; ++i) headless_tap_key(c.key, 100 * (i + 1));
    open_viewer();
    run_to(100 * c.taps);
    EXPECT_EQ(state().art_index, c.expected_index);
    EXPECT_EQ(std::string(state().text), "art " + std::to_string(c.expected_index) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Keys, ArtIndexWrap,
                         ::testing::Values(IndexCase{"LeftToZero", VK_LEFT, 1, 0},
                                           IndexCase{"LeftFromZeroToEight", VK_LEFT, 2, 8},
                                           IndexCase{"RightToEight", VK_RIGHT, 7, 8},
                                           IndexCase{"RightFromEightToZero", VK_RIGHT, 8, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class SongIndexWrap : public ViewerTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(SongIndexWrap, MovesAroundThePlaylist) {
    write_all_songs();
    const IndexCase& c = GetParam();
    for (int i = 0; i < c.taps; ++i) headless_tap_key(c.key, 100 * (i + 1));
    open_viewer();
    run_to(100 * c.taps);
    EXPECT_EQ(state().song_index, c.expected_index);
    EXPECT_STREQ(player_get_title(), song_title(c.expected_index).c_str());
}

INSTANTIATE_TEST_SUITE_P(Keys, SongIndexWrap,
                         ::testing::Values(IndexCase{"AFromZeroToSixteen", 'A', 1, 16},
                                           IndexCase{"SToOne", 'S', 1, 1},
                                           IndexCase{"SFromSixteenToZero", 'S', 17, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, TheBonusTuneLeavesTheSongIndexAlone) {
    write_all_songs();
    headless_tap_key('S', 100);
    headless_tap_key('Z', 200);
    headless_tap_key('S', 300);
    open_viewer();

    run_to(200);
    EXPECT_STREQ(player_get_title(), "bonus");
    EXPECT_EQ(state().song_index, 1);
    run_to(300);
    EXPECT_STREQ(player_get_title(), song_title(2).c_str());
}

// A missing song stops the one that plays; the title line then ends after
// the label.
TEST_F(ViewerTest, AMissingSongLeavesAnEmptyTitle) {
    write_all_songs();
    std::filesystem::remove(root_ / "music" / "brisk" / "copperleaf.xm");
    headless_tap_key('S', 100);
    open_viewer();
    run_to(200);
    EXPECT_EQ(state().song_index, 1);
    EXPECT_STREQ(player_get_title(), "");
    EXPECT_EQ(std::string(state().title_line), TITLE_PREFIX + std::string(27, ' '));
}

}  // namespace
}  // namespace tolka
