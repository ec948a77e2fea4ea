// Hostile art files and working directories: each is shown or refused with
// the art on screen kept, and the viewer goes on (keys, font toggle, paint).
#include <unistd.h>

#include <string>

#include "platform/directory.h"
#include "player/player.h"
#include "resources/dialog_template.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/art_canvas.h"
#include "viewer/assets/tables.h"

namespace tolka {
namespace {

const std::string SHOWN_FIRST = "#info\n";

struct ArtCase {
    const char* what;
    std::string bytes;
    bool refused;  // else shown up to its first zero byte
    int32_t line_count;
};

std::string binary_bytes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    }
    return bytes;
}

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line\r\n";
    return text;
}

TEST_F(ViewerTest, HostileArtFilesAreShownOrRefusedWithTheOldArtKept) {
    const ArtCase cases[] = {
        {"empty", "", false, 0},
        {"binary", binary_bytes(), false, 4},  // four LF bytes
        {"10 MB on one line", std::string(10'000'000, '\xDB'), false, 0},
        {"200 000 lines", lines(200'000), true, 1},  // canvas too large
        {"all CR", std::string(1'000'000, '\r'), false, 0},
        {"zero bytes after the first line", "first\n" + std::string(5000, '\0') + "more\n", false,
         1},
        {"larger than the art file limit", std::string(ART_FILE_MAX_BYTES + 1, 'x'), true, 1},
    };
    for (const ArtCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write_art(ArtTable[1], SHOWN_FIRST);
        write_art(ArtTable[2], c.bytes);
        headless_tap_key(VK_RIGHT, 100);
        headless_tap_key(VK_F1, 200);
        open_viewer();
        run_to(300);
        EXPECT_EQ(std::string(state().text), c.refused ? SHOWN_FIRST : c.bytes.c_str());
        EXPECT_EQ(state().line_count, c.line_count);
        EXPECT_EQ(state().art_index, 2);
        EXPECT_EQ(state().art_canvas.height, 8 * c.line_count + 800);
        EXPECT_TRUE(art_on_screen_matches_canvas());
        EXPECT_EQ(state().palette[255], 0xFFFFFFu);
    }
}

// Paging between files of the same canvas size lays each out in the memory
// of the one before it.
TEST_F(ViewerTest, ACanvasOfTheSameSizeIsReused) {
    write_art(ArtTable[1], "one\n");
    write_art(ArtTable[2], "two\n");
    headless_tap_key(VK_RIGHT, 100);
    open_viewer();
    const uint32_t* first = state().art_canvas.pixels;
    run_to(150);
    EXPECT_STREQ(state().text, "two\n");
    EXPECT_EQ(state().art_canvas.pixels, first);
    EXPECT_TRUE(art_on_screen_matches_canvas());
}

// A working directory that no longer exists (or whose path is longer than
// the viewer's paths) leaves it without a folder: the no-file text, no
// song, and the keys still work.
TEST_F(ViewerTest, AWorkingDirectoryThatCannotBeReadGivesTheNoFileText) {
    const std::filesystem::path gone = root_ / "gone";
    std::filesystem::create_directories(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    EXPECT_FALSE(current_directory(state().working_directory, PATH_CHARS));
    headless_tap_key(VK_RIGHT, 100);
    headless_tap_key('S', 200);
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, viewer_dialog_proc));
    run_to(300);
    EXPECT_STREQ(state().text, NO_FILE_TEXT);
    EXPECT_EQ(state().art_index, 2);
    EXPECT_STREQ(player_get_title(), "");
    EXPECT_TRUE(art_on_screen_matches_canvas());
}

}  // namespace
}  // namespace tolka
