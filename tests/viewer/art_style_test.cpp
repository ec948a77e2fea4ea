// Art of a pack drawn in the file's own colours: decoded, drawn a band at a
// time, F1 switching between 8 x 16 and 8 x 8, the SAUCE line in the upper
// scroller. The quarrelwood pack's ramp drawing is covered by the other
// viewer tests, which run with the default style.
#include <string>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/art_canvas.h"
#include "viewer/assets/tables.h"

namespace tolka {
namespace {

constexpr uint32_t GREY = 0xAAAAAA;
constexpr char FULL_BLOCK = '\xDB';

// A SAUCE record for a character file, after the end-of-file byte.
std::string sauce_record(const std::string& title, const std::string& author,
                         const std::string& group) {
    auto field = [](const std::string& text, size_t size) {
        return (text + std::string(size, ' ')).substr(0, size);
    };
    std::string record = "\x1ASAUCE00" + field(title, 35) + field(author, 20) + field(group, 20);
    record += "20261214";
    record += std::string(4, '\0');                  // FileSize
    record += std::string("\x01\x01", 2);            // character, ASCII
    record += std::string("\x50\0\0\0\0\0\0\0", 8);  // TInfo1 = 80
    record += std::string(2, '\0');                  // comments, flags
    record += std::string(22, '\0');                 // font name
    return record;
}

class FileColours : public ViewerTest {
  protected:
    // Art 1 is the file the viewer shows once started.
    void open_with(const std::string& art) {
        write_all_art();
        write_art(ArtTable[1], art);
        state().art_style = ArtStyle::file_colours;
        open_viewer();
    }
};

TEST_F(FileColours, PlainTextIsGreyOnBlackAndF1SwitchesTo8x8) {
    headless_tap_key(VK_F1, 150);
    open_with(std::string(2, FULL_BLOCK) + "\n");
    run_to(60);
    ASSERT_TRUE(state().art_image.has_value());
    for (int32_t y : {ART_TEXT_TOP, ART_TEXT_TOP + 8, ART_TEXT_TOP + 15}) {
        EXPECT_EQ(screen(0, y), GREY) << y;
        EXPECT_EQ(screen(15, y), GREY) << y;
        EXPECT_EQ(screen(16, y), 0u) << y;
    }
    EXPECT_EQ(screen(0, ART_TEXT_TOP + 16), 0u);
    EXPECT_EQ(screen(0, ART_TEXT_TOP - 1), 0u);
    run_to(260);
    EXPECT_EQ(screen(0, ART_TEXT_TOP + 7), GREY);
    EXPECT_EQ(screen(0, ART_TEXT_TOP + 8), 0u) << "8 x 8 after F1";
}

TEST_F(FileColours, AnsiColoursAndBlinkingCells) {
    // Bright red on blue, then bright yellow on blue, blinking (no iCE colours).
    open_with("\x1b[1;31;44m\xdb\x1b[5;33m\xdb\x1b[0m\r\n");
    struct Moment {
        uint64_t ms;
        uint32_t blinking_cell;
    };
    for (const Moment& m : {Moment{100, 0xFFFF55}, Moment{300, 0x0000AA}, Moment{550, 0xFFFF55}}) {
        run_to(m.ms);
        EXPECT_EQ(screen(3, ART_TEXT_TOP + 4), 0xFF5555u) << m.ms;
        EXPECT_EQ(screen(11, ART_TEXT_TOP + 4), m.blinking_cell) << m.ms;
    }
}

TEST_F(FileColours, TallArtScrollsAsABandOfTheWindowsHeight) {
    std::string art;
    for (int line = 0; line < 3000; ++line)
        art += line % 2 == 0 ? std::string(1, FULL_BLOCK) + "\n" : "\n";
    headless_hold_key(VK_DOWN, 100, 1100);
    open_with(art);
    run_to(1200);
    EXPECT_EQ(state().art_canvas.width, ART_CANVAS_WIDTH);
    EXPECT_EQ(state().art_canvas.height, headless_client_height());
    const int32_t offset = state().scroll_offset;
    ASSERT_LT(offset, -40);
    for (int32_t y = 0; y < headless_client_height(); ++y) {
        const int32_t art_row = y - ART_TEXT_TOP - offset;
        const bool inked = art_row >= 0 && (art_row / 16) % 2 == 0;
        ASSERT_EQ(screen(3, y), inked ? GREY : 0u) << "row " << y << ", offset " << offset;
    }
}

TEST_F(FileColours, SauceRecordNamesTheFileInTheUpperScroller) {
    headless_tap_key(VK_RIGHT, 150);
    write_art(ArtTable[2], "no record\n");
    open_with("owl\n" + sauce_record("Owl", "Ann", "Crew"));
    run_to(100);
    const std::string line = state().sauce_line;
    EXPECT_NE(line.find("Owl by Ann / Crew"), std::string::npos) << line;
    EXPECT_EQ(state().art_image->height, 1) << "nothing after the end-of-file byte is drawn";
    run_to(250);
    EXPECT_EQ(state().art_index, 2);
    EXPECT_EQ(state().sauce_line[0], '\0') << "a file without a record clears the line";
}

}  // namespace
}  // namespace tolka
