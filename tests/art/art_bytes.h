// Building art files in tests: bytes from text, SAUCE records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolka::art::testing {

inline std::vector<uint8_t> bytes_of(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct SauceFields {
    std::string title = "Title";
    std::string author = "Author";
    std::string group = "Group";
    uint8_t data_type = 1;
    uint8_t file_type = 1;
    uint16_t tinfo1 = 80;
    uint16_t tinfo2 = 25;
    uint8_t comments = 0;
    uint8_t flags = 0;
    std::string font = "IBM VGA";
    char pad = ' ';  // what fills the character fields
    std::string version = "00";
    uint32_t file_size = 0;
};

// The 128-byte record, without the EOF byte before it.
inline std::vector<uint8_t> sauce_record(const SauceFields& fields) {
    std::vector<uint8_t> record;
    auto text = [&](const std::string& value, size_t length, char pad) {
        for (size_t i = 0; i < length; ++i)
            record.push_back(uint8_t(i < value.size() ? value[i] : pad));
    };
    auto number = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) record.push_back(uint8_t(value >> (8 * i)));
    };
    text("SAUCE", 5, ' ');
    text(fields.version, 2, ' ');
    text(fields.title, 35, fields.pad);
    text(fields.author, 20, fields.pad);
    text(fields.group, 20, fields.pad);
    text("20261214", 8, ' ');
    number(fields.file_size, 4);
    number(fields.data_type, 1);
    number(fields.file_type, 1);
    number(fields.tinfo1, 2);
    number(fields.tinfo2, 2);
    number(0, 4);
    number(fields.comments, 1);
    number(fields.flags, 1);
    text(fields.font, 22, '\0');
    return record;
}

// content, EOF byte, record.
inline std::vector<uint8_t> with_sauce(std::vector<uint8_t> content, const SauceFields& fields) {
    content.push_back(26);
    const std::vector<uint8_t> record = sauce_record(fields);
    content.insert(content.end(), record.begin(), record.end());
    return content;
}

}  // namespace tolka::art::testing
