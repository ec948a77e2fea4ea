// The ANSI interpreter: small sequences and the grid each must make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/decode.h"
#include "art_bytes.h"

namespace tolka::art {
namespace {

using testing::bytes_of;

struct CellCheck {
    int32_t x, y;
    uint32_t foreground, background;
    uint8_t attributes = 0;
};

struct AnsiCase {
    const char* name;
    std::string input;
    int32_t columns;
    bool ice;
    std::vector<std::string> rows;  // the glyphs, row by row (blanks past the end unchecked)
    std::vector<CellCheck> cells;
};

const std::vector<AnsiCase>& ansi_cases() {
    static const std::vector<AnsiCase> cases = {
        {"text is grey on black", "ab", 80, false, {"ab"}, {{0, 0, 0xAAAAAA, 0x000000}}},
        {"SGR colours, bold brightens the foreground",
         "\x1b[31mR\x1b[1;32mG\x1b[0;44mB\x1b[22;1;22mN\x1b[91mL",
         80,
         false,
         {"RGBNL"},
         {{0, 0, 0xAA0000, 0},
          {1, 0, 0x55FF55, 0},
          {2, 0, 0xAAAAAA, 0x0000AA},
          {3, 0, 0xAAAAAA, 0x0000AA},
          {4, 0, 0xFF5555, 0x0000AA}}},
        {"blink without iCE blinks on a dark background",
         "\x1b[5;41mX",
         80,
         false,
         {"X"},
         {{0, 0, 0xAAAAAA, 0xAA0000, CELL_BLINK}}},
        {"blink with iCE is a bright background",
         "\x1b[5;41mX\x1b[25mY",
         80,
         true,
         {"XY"},
         {{0, 0, 0xAAAAAA, 0xFF5555}, {1, 0, 0xAAAAAA, 0xAA0000}}},
        {"reverse swaps the colours, brightness stays with the foreground",
         "\x1b[1;31;44;7mX\x1b[27mY",
         80,
         false,
         {"XY"},
         {{0, 0, 0x5555FF, 0xAA0000}, {1, 0, 0xFF5555, 0x0000AA}}},
        {"cursor forward, down, back and up",
         "a\x1b[2Cb\x1b[1Bc\x1b[3Dd\x1b[Ae",
         80,
         false,
         {"a  e", "  d c"},
         {}},
        {"cursor position H and f, one-based, missing values one",
         "\x1b[2;3Hx\x1b[fy\x1b[1;5fz\x1b[;2Hw",
         80,
         false,
         {"yw  z", "  x"},
         {}},
        {"save and restore the cursor",
         "ab\x1b[s\x1b[3;1Hc\x1b[ud",
         80,
         false,
         {"abd", "", "c"},
         {}},
        {"a line of exactly the width wraps at once, so CR LF adds an empty line",
         "abcd\r\ne\r\nfghijk",
         4,
         false,
         {"abcd", "", "e", "fghi", "jk"},
         {}},
        {"cursor moves stop at the edges",
         "\x1b[99Cx\x1b[99Dy\x1b[99Az",
         4,
         false,
         {" z x", "y"},
         {}},
        {"LF starts the next line, CR returns alone", "abc\ndef\rX", 80, false, {"abc", "Xef"}, {}},
        {"tabs go to the next multiple of 8", "a\tb\tc", 80, false, {"a       b       c"}, {}},
        {"unknown and private sequences are skipped, never drawn",
         "a\x1b[?7hb\x1b[6nc\x1bMd\x1b[!pe\x1b[=3;1lf\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;"
         "17;18zg",
         80,
         false,
         {"abcdefg"},
         {}},
        {"a sequence cut by a byte that cannot be in one ends unperformed",
         "\x1b[31\x01x",
         80,
         false,
         {"\x01x"},
         {{1, 0, 0xAAAAAA, 0}}},
        {"erase to the end of the line in the background colour",
         "abcdef\x1b[1;3H\x1b[44m\x1b[K",
         8,
         false,
         {"ab"},
         {{2, 0, 0xAAAAAA, 0x0000AA}, {7, 0, 0xAAAAAA, 0x0000AA}, {1, 0, 0xAAAAAA, 0}}},
        {"erase to the start of the line and the whole line",
         "abcdef\x1b[1;3H\x1b[1Kx\r\nghi\x1b[2K",
         8,
         false,
         {"  xdef", ""},
         {}},
        {"erase the display homes the cursor", "abc\r\ndef\x1b[2Jz", 80, false, {"z", ""}, {}},
        {"erase the display below the cursor",
         "abc\r\ndef\x1b[1;2H\x1b[J",
         80,
         false,
         {"a", ""},
         {}},
        {"24-bit colours in the PabloDraw form",
         "\x1b[1;255;128;0tA\x1b[0;1;2;3tB\x1b[0mC",
         80,
         false,
         {"ABC"},
         {{0, 0, 0xFF8000, 0}, {1, 0, 0xFF8000, 0x010203}, {2, 0, 0xAAAAAA, 0}}},
        {"256-colour and 24-bit SGR forms",
         "\x1b[38;5;196mA\x1b[48;2;1;2;3mB\x1b[38;5;244;48;5;4mC\x1b[33mD",
         80,
         false,
         {"ABCD"},
         {{0, 0, 0xFF0000, 0},
          {1, 0, 0xFF0000, 0x010203},
          {2, 0, 0x808080, 0x0000AA},
          {3, 0, 0xAA5500, 0x0000AA}}},
    };
    return cases;
}

TEST(AnsiTest, SequencesMakeTheirGrids) {
    for (const AnsiCase& test : ansi_cases()) {
        SCOPED_TRACE(test.name);
        DecodeOverrides overrides;
        overrides.columns = test.columns;
        overrides.ice_colours = test.ice;
        const DecodeResult result = decode_art("case.ans", bytes_of(test.input), overrides);
        ASSERT_TRUE(result.image) << result.error;
        const ArtImage& image = *result.image;
        EXPECT_EQ(image.width, test.columns);
        EXPECT_EQ(image.height, int32_t(test.rows.size()));
        for (size_t y = 0; y < test.rows.size() && int32_t(y) < image.height; ++y) {
            std::string row;
            for (int32_t x = 0; x < image.width; ++x) row += char(image.at(x, int32_t(y)).glyph);
            EXPECT_EQ(row.substr(0, test.rows[y].size()), test.rows[y]) << "row " << y;
            EXPECT_EQ(row.find_first_not_of(' ', test.rows[y].size()), std::string::npos)
                << "row " << y << ": " << row;
        }
        for (const CellCheck& check : test.cells) {
            const Cell& cell = image.at(check.x, check.y);
            EXPECT_EQ(cell.foreground, check.foreground) << check.x << "," << check.y;
            EXPECT_EQ(cell.background, check.background) << check.x << "," << check.y;
            EXPECT_EQ(cell.attributes, check.attributes) << check.x << "," << check.y;
        }
    }
}

TEST(AnsiTest, WidthComesFromSauceAndEndsAtItsEofByte) {
    testing::SauceFields fields;
    fields.tinfo1 = 4;
    fields.flags = 1;  // iCE
    const DecodeResult result =
        decode_art("x.ans", testing::with_sauce(bytes_of("\x1b[5;44mabcde"), fields));
    ASSERT_TRUE(result.image);
    EXPECT_EQ(result.image->width, 4);
    EXPECT_EQ(result.image->height, 2);
    EXPECT_TRUE(result.image->ice_colours);
    EXPECT_EQ(result.image->at(0, 1).background, 0x5555FFu);
    EXPECT_EQ(result.image->at(1, 1).glyph, ' ');  // no SAUCE bytes drawn
}

TEST(AnsiTest, HostileMovesAndErasesStayBounded) {
    std::string input = "\x1b[65535;65535H\x1b[44mx\x1b[2J";
    for (int i = 0; i < 20000; ++i) input += "\x1b[9999B\x1b[44m\x1b[2J\x1b[K";
    DecodeOverrides overrides;
    overrides.columns = 100000;
    const DecodeResult result = decode_art("x.ans", bytes_of(input), overrides);
    ASSERT_TRUE(result.image);
    EXPECT_EQ(result.image->width, ART_MAX_COLUMNS);
    EXPECT_LE(int64_t(result.image->width) * result.image->height, ART_MAX_CELLS);
    EXPECT_TRUE(result.image->truncated);
}

}  // namespace
}  // namespace tolka::art
