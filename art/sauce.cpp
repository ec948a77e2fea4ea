#include "art/sauce.h"

#include <cstring>
#include <string>

namespace tolka::art {
namespace {

constexpr uint8_t LAST_DATA_TYPE = 8;  // Executable

// Field offsets inside the 128-byte record.
constexpr size_t ID_AT = 0, VERSION_AT = 5, TITLE_AT = 7, AUTHOR_AT = 42, GROUP_AT = 62,
                 DATE_AT = 82, FILE_SIZE_AT = 90, DATA_TYPE_AT = 94, FILE_TYPE_AT = 95,
                 TINFO_AT = 96, COMMENTS_AT = 104, FLAGS_AT = 105, TINFOS_AT = 106;
constexpr size_t TINFOS_BYTES = 22;

// A character field: ends at its first NUL, trailing spaces dropped.
std::string field(const uint8_t* at, size_t length) {
    size_t end = 0;
    while (end < length && at[end] != 0) ++end;
    while (end > 0 && at[end - 1] == ' ') --end;
    return std::string(reinterpret_cast<const char*>(at), end);
}

uint16_t read_u16(const uint8_t* at) {
    return uint16_t(at[0] | (at[1] << 8));
}
uint32_t read_u32(const uint8_t* at) {
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
           (uint32_t(at[3]) << 24);
}

Sauce read_record(const uint8_t* record) {
    Sauce sauce;
    sauce.title = field(record + TITLE_AT, 35);
    sauce.author = field(record + AUTHOR_AT, 20);
    sauce.group = field(record + GROUP_AT, 20);
    sauce.date = field(record + DATE_AT, 8);
    sauce.file_size = read_u32(record + FILE_SIZE_AT);
    sauce.data_type = record[DATA_TYPE_AT];
    sauce.file_type = record[FILE_TYPE_AT];
    for (int i = 0; i < 4; ++i) sauce.tinfo[i] = read_u16(record + TINFO_AT + 2 * size_t(i));
    sauce.flags = record[FLAGS_AT];
    sauce.font_name = field(record + TINFOS_AT, TINFOS_BYTES);
    return sauce;
}

// The comment block before the record at `record_at`, when it is where the
// count says; its start (or record_at without one).
size_t read_comments(std::span<const uint8_t> bytes, size_t record_at, uint8_t count,
                     Sauce& sauce) {
    const size_t block = 5 + size_t(count) * SAUCE_COMMENT_LINE_BYTES;
    if (count == 0 || block > record_at) return record_at;
    const size_t block_at = record_at - block;
    if (std::memcmp(bytes.data() + block_at, "COMNT", 5) != 0) return record_at;
    for (size_t line = 0; line < count; ++line) {
        sauce.comments.push_back(
            field(bytes.data() + block_at + 5 + line * SAUCE_COMMENT_LINE_BYTES,
                  SAUCE_COMMENT_LINE_BYTES));
    }
    return block_at;
}

}  // namespace

SauceSplit split_sauce(std::span<const uint8_t> bytes) {
    SauceSplit split{std::nullopt, bytes.size()};
    if (bytes.size() < SAUCE_RECORD_BYTES) return split;
    const size_t record_at = bytes.size() - SAUCE_RECORD_BYTES;
    const uint8_t* record = bytes.data() + record_at;
    if (std::memcmp(record + ID_AT, "SAUCE", 5) != 0) return split;
    if (std::memcmp(record + VERSION_AT, "00", 2) != 0) return split;
    if (record[DATA_TYPE_AT] > LAST_DATA_TYPE) return split;
    Sauce sauce = read_record(record);
    size_t content = read_comments(bytes, record_at, record[COMMENTS_AT], sauce);
    if (content > 0 && bytes[content - 1] == END_OF_FILE_BYTE) --content;
    split.sauce = std::move(sauce);
    split.content_size = content;
    return split;
}

std::optional<LetterSpacing> sauce_spacing(const Sauce& sauce) {
    switch ((sauce.flags >> SAUCE_SPACING_SHIFT) & 3) {
        case 1:
            return LetterSpacing::eight;
        case 2:
            return LetterSpacing::nine;
        default:
            return std::nullopt;
    }
}

std::optional<Aspect> sauce_aspect(const Sauce& sauce) {
    switch ((sauce.flags >> SAUCE_ASPECT_SHIFT) & 3) {
        case 1:
            return Aspect::vga;
        case 2:
            return Aspect::none;
        default:
            return std::nullopt;
    }
}

}  // namespace tolka::art
