// BIN and XBin: widths, attributes, palettes, fonts, compression and refusals.
#include <gtest/gtest.h>

#include "art/decode.h"
#include "art_bytes.h"

namespace tolka::art {
namespace {

std::vector<uint8_t> pairs(size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(uint8_t('A' + i % 26));
        bytes.push_back(uint8_t(i * 0x11));
    }
    return bytes;
}

TEST(BinTest, WidthFromSauceOr160AndAttributes) {
    const DecodeResult plain = decode_art("a.bin", pairs(161));
    ASSERT_TRUE(plain.image);
    EXPECT_EQ(plain.image->width, 160);
    EXPECT_EQ(plain.image->height, 2);
    // Attribute 0xAA: light green on green, blinking (or on light green with iCE).
    const Cell& cell = plain.image->at(10, 0);
    EXPECT_EQ(cell.glyph, 'K');
    EXPECT_EQ(cell.foreground, 0x55FF55u);
    EXPECT_EQ(cell.background, 0x00AA00u);
    EXPECT_EQ(cell.attributes, CELL_BLINK);

    testing::SauceFields fields;
    fields.data_type = 5;
    fields.file_type = 20;  // 40 columns
    fields.flags = 1;
    std::vector<uint8_t> odd = pairs(45);
    odd.push_back(7);  // half a pair is dropped
    const DecodeResult sized = decode_art("a.bin", testing::with_sauce(odd, fields));
    ASSERT_TRUE(sized.image);
    EXPECT_EQ(sized.image->width, 40);
    EXPECT_EQ(sized.image->height, 2);
    EXPECT_EQ(sized.image->at(10, 0).background, 0x55FF55u);
    EXPECT_EQ(sized.image->at(10, 0).attributes, 0);
    EXPECT_EQ(sized.image->at(4, 1).glyph, 'S');
    EXPECT_EQ(sized.image->at(5, 1).glyph, ' ');  // past the last pair
}

struct XBinFile {
    uint16_t width = 4, height = 2;
    uint8_t font_height = 16, flags = 0;
    std::vector<uint8_t> palette, font, data;

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = {'X',
                                    'B',
                                    'I',
                                    'N',
                                    26,
                                    uint8_t(width),
                                    uint8_t(width >> 8),
                                    uint8_t(height),
                                    uint8_t(height >> 8),
                                    font_height,
                                    flags};
        for (const auto* part : {&palette, &font, &data})
            out.insert(out.end(), part->begin(), part->end());
        return out;
    }
};

std::string glyphs(const ArtImage& image) {
    std::string text;
    for (const Cell& cell : image.cells) text += char(cell.glyph);
    return text;
}

TEST(XBinTest, PlainAndEveryKindOfCompressedRun) {
    XBinFile plain;
    for (char c : std::string("abcdefgh")) plain.data.insert(plain.data.end(), {uint8_t(c), 0x1F});
    XBinFile compressed;
    compressed.flags = 0x04;
    compressed.data = {
        0x01, 'a',  0x1F, 'b',  0x1F,  // two plain pairs
        0x41, 'c',  0x1F, 0x1F,        // one character, two attributes
        0x81, 0x1F, 'e',  'f',         // one attribute, two characters (into the next row)
        0xC1, 'g',  0x1F,              // one pair, twice
    };
    for (const XBinFile* file : {&plain, &compressed}) {
        const DecodeResult result = decode_art("a.xb", file->bytes());
        ASSERT_TRUE(result.image) << result.error;
        EXPECT_EQ(result.image->width, 4);
        EXPECT_EQ(result.image->height, 2);
        EXPECT_EQ(glyphs(*result.image), file == &plain ? "abcdefgh" : "abccefgg");
        EXPECT_EQ(result.image->at(3, 1).foreground, 0xFFFFFFu);
        EXPECT_EQ(result.image->at(3, 1).background, 0x0000AAu);
        EXPECT_FALSE(result.image->font);
    }
}

TEST(XBinTest, PaletteFontNonBlinkAnd512Characters) {
    XBinFile file;
    file.width = 2, file.height = 1;
    file.font_height = 8;
    file.flags = 0x01 | 0x02 | 0x08 | 0x10;
    for (int i = 0; i < 16; ++i) file.palette.insert(file.palette.end(), {uint8_t(i * 4), 0, 63});
    file.font.assign(512 * 8, 0);
    file.font[256 * 8] = 0xFF;       // first row of the first glyph of the second half
    file.data = {0, 0x9F, 0, 0x97};  // glyph 0 with foreground 15 (bit 3 set) and 7
    const DecodeResult result = decode_art("a.xb", file.bytes());
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_TRUE(result.image->ice_colours);
    ASSERT_TRUE(result.image->font);
    EXPECT_EQ(result.image->font->height, 8);
    EXPECT_EQ(result.image->font->glyph_count, 512);
    EXPECT_EQ(result.image->font->rows.size(), 512u * 8);
    EXPECT_EQ(result.image->font->rows[256 * 8], 0xFF);
    EXPECT_EQ(result.image->at(0, 0).glyph, 256);
    EXPECT_EQ(result.image->at(1, 0).glyph, 0);
    // Palette entry 15 = (60, 0, 63) in 6 bits; background 9 = (36, 0, 63), bright with iCE.
    EXPECT_EQ(result.image->at(0, 0).foreground, 0xF300FFu);
    EXPECT_EQ(result.image->at(0, 0).background, 0x9200FFu);
    EXPECT_EQ(result.image->at(0, 0).attributes, 0);
}

TEST(XBinTest, HeadersThatLieAreRefusedWithAReason) {
    struct Case {
        const char* name;
        XBinFile file;
        const char* reason;
    };
    auto with = [](auto change) {
        XBinFile file;
        file.data.assign(16, 1);
        change(file);
        return file;
    };
    const std::vector<Case> cases = {
        {"zero width", with([](XBinFile& f) { f.width = 0; }), "zero"},
        {"too wide", with([](XBinFile& f) { f.width = 5000; }), "over 4096"},
        {"font height 0", with([](XBinFile& f) { f.font_height = 0; }), "font height 0"},
        {"font height 33", with([](XBinFile& f) { f.font_height = 33; }), "font height 33"},
        {"palette cut short", with([](XBinFile& f) { f.flags = 0x01, f.data.clear(); }), "palette"},
        {"font cut short", with([](XBinFile& f) { f.flags = 0x02; }), "font is cut short"},
        {"more cells than data", with([](XBinFile& f) { f.height = 3; }), "holds 8"},
        {"compressed data ends early", with([](XBinFile& f) {
             f.flags = 0x04, f.data = {0xC3, 'x', 7, 0x05, 'y'};
         }),
         "after 4 of 8"},
        {"huge height, little data", with([](XBinFile& f) { f.width = 4096, f.height = 65535; }),
         "holds"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const DecodeResult result = decode_art("a.xb", test.file.bytes());
        EXPECT_FALSE(result.image);
        EXPECT_NE(result.error.find(test.reason), std::string::npos) << result.error;
        EXPECT_EQ(result.error.rfind("XBin: ", 0), 0u);
    }
    const std::vector<uint8_t> header_only = {'X', 'B', 'I', 'N', 26, 4, 0};
    EXPECT_FALSE(decode_art("a.xb", header_only).image);
}

TEST(XBinTest, CompressedRunsPastTheCellLimitAreTruncated) {
    XBinFile file;
    file.width = 4096, file.height = 65535;
    file.flags = 0x04;
    for (int i = 0; i < 20000; ++i) file.data.insert(file.data.end(), {0xFF, 'z', 0x07});
    const DecodeResult result = decode_art("a.xb", file.bytes());
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_TRUE(result.image->truncated);
    EXPECT_EQ(int64_t(result.image->width) * result.image->height, ART_MAX_CELLS);
}

}  // namespace
}  // namespace tolka::art
