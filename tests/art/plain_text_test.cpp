// Plain text: line ends, tabs, NUL, UTF-8, width; and telling the formats apart.
#include <gtest/gtest.h>

#include "art/decode.h"
#include "art_bytes.h"

namespace tolka::art {
namespace {

using testing::bytes_of;

std::string row_text(const ArtImage& image, int32_t y) {
    std::string row;
    for (int32_t x = 0; x < image.width; ++x) row += char(image.at(x, y).glyph & 0xFF);
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(PlainTextTest, LinesTabsAndNul) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"LF, CR LF and CR alone end lines", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines count; a last line end adds none", "a\n\n\nb\n", {"a", "", "", "b"}},
        {"tabs to the next multiple of 8",
         "a\tb\t\tc\n1234567\tx",
         {"a       b               c", "1234567 x"}},
        {"NUL is a space, other control bytes their glyphs",
         std::string("a\0b\x01", 4),
         {"a b\x01"}},
        {"code page 437 bytes stay as they are", "\xB0\xDB\xC4", {"\xB0\xDB\xC4"}},
        {"valid UTF-8 maps to code page 437",
         "\xE2\x96\x91\xE2\x96\x88\xC3\xA9\xE2\x98\xBA\xE2\x82\xAC",
         {"\xB0\xDB\x82\x01?"}},
        {"a UTF-8 byte order mark is dropped", "\xEF\xBB\xBF\xE2\x94\x80", {"\xC4"}},
        {"invalid UTF-8 is code page 437", "\xE2\x96 \xC3\xA9", {"\xE2\x96 \xC3\xA9"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const DecodeResult result = decode_art("a.nfo", bytes_of(test.input));
        ASSERT_TRUE(result.image);
        EXPECT_EQ(result.image->width, 80);
        ASSERT_EQ(result.image->height, int32_t(test.rows.size()));
        for (size_t y = 0; y < test.rows.size(); ++y)
            EXPECT_EQ(row_text(*result.image, int32_t(y)), test.rows[y]);
        EXPECT_EQ(result.image->at(0, 0).foreground, 0xAAAAAAu);
        EXPECT_EQ(result.image->at(0, 0).background, 0u);
    }
}

TEST(PlainTextTest, WidthIsTheLongestLineAtLeast80AndCapped) {
    EXPECT_EQ(decode_art("a.txt", bytes_of(std::string(100, 'x') + "\nshort")).image->width, 100);
    const DecodeResult huge = decode_art("a.txt", bytes_of(std::string(10000, 'x')));
    EXPECT_EQ(huge.image->width, ART_MAX_COLUMNS);
    EXPECT_EQ(huge.image->height, 3);  // the rest wraps
    const DecodeResult lines = decode_art("a.txt", std::vector<uint8_t>(size_t(3) << 20, '\n'));
    EXPECT_EQ(lines.image->height, 0);  // line ends alone make no rows
    const DecodeResult many = decode_art("a.txt", bytes_of([] {
                                             std::string text;
                                             for (int i = 0; i < 20000; ++i) text += "x\n";
                                             return text;
                                         }()));
    EXPECT_EQ(int64_t(many.image->height) * many.image->width, ART_MAX_CELLS / 80 * 80);
    EXPECT_TRUE(many.image->truncated);
}

TEST(DetectFormatTest, ByNameThenByContent) {
    struct Case {
        const char* name;
        std::string bytes;
        ArtFormat format;
    };
    const std::vector<Case> cases = {
        {"art.ANS", "plain words", ArtFormat::ansi},
        {"art.ice", "", ArtFormat::ansi},
        {"dir.ans/file.nfo", "plain", ArtFormat::plain_text},
        {"art.bin", "\x1b[31m", ArtFormat::bin},
        {"art.xb", "", ArtFormat::xbin},
        {"art.nfo", "text \x1b[1;31mred", ArtFormat::ansi},
        {"file_id.diz", "no escapes", ArtFormat::plain_text},
        {"renamed.txt", "XBIN\x1a\x01\x00", ArtFormat::xbin},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(detect_format(test.name, bytes_of(test.bytes)), test.format) << test.name;
    }
    testing::SauceFields bin_sauce;
    bin_sauce.data_type = 5;
    bin_sauce.file_type = 40;
    EXPECT_EQ(detect_format("noext", testing::with_sauce(bytes_of("ab"), bin_sauce)),
              ArtFormat::bin);
}

}  // namespace
}  // namespace tolka::art
