// The tags at byte 1080 that mark a 31-sample MOD, and what each says.
#include <cstring>

#include "player/formats/mod/mod_format.h"

namespace tolka {

namespace {

struct FixedTag {
    char text[5];
    ModTag tag;
};

// Tags whose four characters are fixed, one row each.
constexpr FixedTag FIXED_TAGS[] = {
    {"M.K.", {4, "ProTracker", false}},                        // the common 4-channel tag
    {"M!K!", {4, "ProTracker", false}},                        // more than 64 patterns
    {"M&K!", {4, "Amiga tracker", false}},                     // an older 4-channel tag
    {"N.T.", {4, "Amiga tracker", false}},                     // an older 4-channel tag
    {"FEST", {4, "Amiga tracker", false}},                     // a 4-channel variant
    {"NSMS", {4, "Amiga tracker", false}},                     // a 4-channel variant
    {"LARD", {4, "Amiga tracker", false}},                     // a 4-channel variant
    {"FLT4", {4, "Amiga 8-channel tracker (4 used)", false}},  // 4 channels
    {"FLT8", {8, "Amiga 8-channel tracker", true}},            // two 4-channel halves
    {"EXO4", {4, "Amiga 8-channel tracker (4 used)", false}},  // as FLT4
    {"EXO8", {8, "Amiga 8-channel tracker", true}},            // as FLT8
    {"OKTA", {8, "Amiga 8-channel tracker", false}},           // 8 channels side by side
    {"OCTA", {8, "Amiga 8-channel tracker", false}},           // 8 channels side by side
    {"CD81", {8, "Amiga 8-channel tracker", false}},           // 8 channels side by side
};

constexpr const char* PC_TRACKER = "PC tracker";

bool is_digit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

ModTag read_mod_tag(const uint8_t* tag) {
    for (const FixedTag& fixed : FIXED_TAGS) {
        if (std::memcmp(tag, fixed.text, 4) == 0) return fixed.tag;
    }
    // "6CHN": 1..9 channels.
    if (is_digit(tag[0]) && tag[0] != '0' && std::memcmp(tag + 1, "CHN", 3) == 0) {
        return {uint32_t(tag[0] - '0'), PC_TRACKER, false};
    }
    // "16CH": 10..99 channels.
    if (is_digit(tag[0]) && is_digit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') {
        const uint32_t channels = uint32_t(tag[0] - '0') * 10 + uint32_t(tag[1] - '0');
        if (channels >= 10) return {channels, PC_TRACKER, false};
    }
    // "TDZ3": 1..3 channels.
    if (std::memcmp(tag, "TDZ", 3) == 0 && tag[3] >= '1' && tag[3] <= '3') {
        return {uint32_t(tag[3] - '0'), PC_TRACKER, false};
    }
    return {0, nullptr, false};
}

bool detect_tagged_mod(const uint8_t* start) {
    return read_mod_tag(start + MOD_TAG_OFFSET).channels != 0;
}

}  // namespace tolka
