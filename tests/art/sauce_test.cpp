// SAUCE records: good, padded, short, lying, with and without comments.
#include "art/sauce.h"

#include <gtest/gtest.h>

#include "art/decode.h"
#include "art_bytes.h"

namespace tolka::art {
namespace {

using testing::bytes_of;
using testing::SauceFields;
using testing::with_sauce;

TEST(SauceTest, ReadsEveryFieldPaddedWithSpacesOrNuls) {
    for (const char pad : {' ', '\0'}) {
        SauceFields fields;
        fields.pad = pad;
        fields.flags = 0x01 | (2 << 1) | (1 << 3);  // iCE, 9-pixel spacing, VGA aspect
        fields.tinfo1 = 132;
        fields.file_size = 999999;  // wrong, and accepted
        const std::vector<uint8_t> file = with_sauce(bytes_of("art"), fields);
        const SauceSplit split = split_sauce(file);
        ASSERT_TRUE(split.sauce);
        EXPECT_EQ(split.content_size, 3u);
        const Sauce& sauce = *split.sauce;
        EXPECT_EQ(sauce.title, "Title");
        EXPECT_EQ(sauce.author, "Author");
        EXPECT_EQ(sauce.group, "Group");
        EXPECT_EQ(sauce.date, "20261214");
        EXPECT_EQ(sauce.font_name, "IBM VGA");
        EXPECT_EQ(sauce.tinfo[0], 132);
        EXPECT_EQ(sauce.tinfo[1], 25);
        EXPECT_EQ(sauce.file_size, 999999u);
        EXPECT_EQ(sauce_spacing(sauce), LetterSpacing::nine);
        EXPECT_EQ(sauce_aspect(sauce), Aspect::vga);

        const DecodeResult decoded = decode_art("a.ans", file);
        ASSERT_TRUE(decoded.image);
        EXPECT_EQ(decoded.image->width, 132);
        EXPECT_TRUE(decoded.image->ice_colours);
        EXPECT_EQ(decoded.image->spacing, LetterSpacing::nine);
        EXPECT_EQ(decoded.image->aspect, Aspect::vga);
        EXPECT_EQ(decoded.image->font_name, "IBM VGA");
    }
}

TEST(SauceTest, CommentBlockIsReadAndNotDrawn) {
    SauceFields fields;
    fields.comments = 2;
    std::vector<uint8_t> file = bytes_of("text\x1a");
    const std::string block = "COMNT" + std::string("first line").append(54, ' ') +
                              std::string("second").append(58, '\0');
    file.insert(file.end(), block.begin(), block.end());
    const std::vector<uint8_t> record = testing::sauce_record(fields);
    file.insert(file.end(), record.begin(), record.end());

    const SauceSplit split = split_sauce(file);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.sauce->comments, (std::vector<std::string>{"first line", "second"}));
    EXPECT_EQ(split.content_size, 4u);
}

TEST(SauceTest, RecordsThatDoNotHoldTogether) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool has_record;
        size_t content_size;
    };
    SauceFields wrong_version;
    wrong_version.version = "01";
    SauceFields unknown_type;
    unknown_type.data_type = 200;
    SauceFields missing_comments;
    missing_comments.comments = 3;  // no COMNT block before the record
    SauceFields too_many_comments;
    too_many_comments.comments = 255;  // a block larger than the file
    const std::vector<uint8_t> record = testing::sauce_record(SauceFields{});
    const std::vector<Case> cases = {
        {"shorter than a record", std::vector<uint8_t>(record.begin() + 1, record.end()), false,
         127},
        {"wrong version", with_sauce(bytes_of("ab"), wrong_version), false, 131},
        {"unknown data type", with_sauce(bytes_of("ab"), unknown_type), false, 131},
        {"comment count without a block keeps the record",
         with_sauce(bytes_of("ab"), missing_comments), true, 2},
        {"comment count past the start of the file", with_sauce(bytes_of("ab"), too_many_comments),
         true, 2},
        {"a record alone, no EOF byte", record, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SauceSplit split = split_sauce(test.file);
        EXPECT_EQ(split.sauce.has_value(), test.has_record);
        EXPECT_EQ(split.content_size, test.content_size);
        if (split.sauce) {
            EXPECT_TRUE(split.sauce->comments.empty());
        }
        EXPECT_TRUE(decode_art("x.ans", test.file).image);
    }
}

TEST(SauceTest, NothingAfterTheEofByteIsDrawn) {
    std::vector<uint8_t> content = bytes_of("seen\x1aunseen junk");
    const DecodeResult plain = decode_art("a.txt", with_sauce(content, SauceFields{}));
    ASSERT_TRUE(plain.image);
    EXPECT_EQ(plain.image->height, 1);
    EXPECT_EQ(plain.image->at(4, 0).glyph, ' ');
    // Without a record an EOF byte in plain text is just a glyph.
    const DecodeResult no_record = decode_art("a.txt", content);
    EXPECT_EQ(no_record.image->at(4, 0).glyph, 26);
}

TEST(SauceTest, OverridesWinOverTheRecord) {
    SauceFields fields;
    fields.flags = 0x01 | (2 << 1);
    fields.tinfo1 = 40;
    DecodeOverrides overrides;
    overrides.columns = 20;
    overrides.ice_colours = false;
    overrides.spacing = LetterSpacing::eight;
    overrides.aspect = Aspect::vga;
    overrides.font_name = "IBM VGA50";
    const DecodeResult result = decode_art("a.ans", with_sauce(bytes_of("x"), fields), overrides);
    ASSERT_TRUE(result.image);
    EXPECT_EQ(result.image->width, 20);
    EXPECT_FALSE(result.image->ice_colours);
    EXPECT_EQ(result.image->spacing, LetterSpacing::eight);
    EXPECT_EQ(result.image->aspect, Aspect::vga);
    EXPECT_EQ(result.image->font_name, "IBM VGA50");
}

}  // namespace
}  // namespace tolka::art
