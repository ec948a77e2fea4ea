// Plain text: tabs to the next multiple of 8 columns, CR, CR LF and LF as
// line ends, NUL as a space, every other byte its code page 437 glyph; text
// that is valid UTF-8 read as such, each character read where it stands so
// that no copy of the text is made.
#include <algorithm>

#include "art/cell_grid.h"
#include "art/cp437.h"
#include "art/formats.h"

namespace tolka::art {
namespace {

constexpr int32_t DEFAULT_COLUMNS = 80;
constexpr uint8_t UNKNOWN_GLYPH = '?';

// The length of the UTF-8 sequence at `at` and its value; length 0 when the
// bytes there are not valid UTF-8 (overlong forms and surrogates included).
struct Utf8Character {
    int length;
    char32_t value;
};

Utf8Character read_utf8(std::span<const uint8_t> bytes, size_t at) {
    const uint8_t lead = bytes[at];
    if (lead < 0x80) return {1, lead};
    int length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (at + size_t(length) > bytes.size()) return {0, 0};
    for (int k = 1; k < length; ++k) {
        const uint8_t next = bytes[at + size_t(k)];
        if ((next & 0xC0) != 0x80) return {0, 0};
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t SHORTEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SHORTEST[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
        return {0, 0};
    }
    return {length, value};
}

// Whether `bytes` are valid UTF-8 holding at least one character past ASCII.
bool is_utf8_text(std::span<const uint8_t> bytes) {
    bool past_ascii = false;
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Character character = read_utf8(bytes, at);
        if (character.length == 0) return false;
        past_ascii = past_ascii || character.length > 1;
        at += size_t(character.length);
    }
    return past_ascii;
}

bool starts_with_byte_order_mark(std::span<const uint8_t> text) {
    return text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF;
}

// The glyph a character is drawn with: NUL a space; in UTF-8 text past ASCII
// the character's code page 437 glyph, or '?' when it has none.
uint8_t glyph_of(char32_t character, bool utf8) {
    if (character == 0) return ' ';
    if (!utf8 || character < 0x80) return uint8_t(character);
    return cp437_from_unicode(character).value_or(UNKNOWN_GLYPH);
}

// Walks the text, calling put(x, y, glyph) per drawn character until it
// returns false; returns the widest line's width. Lines wrap at `wrap_at`.
template <typename Put>
int32_t walk_text(std::span<const uint8_t> text, bool utf8, int32_t wrap_at, Put&& put) {
    int32_t x = 0, y = 0, widest = 0;
    size_t i = utf8 && starts_with_byte_order_mark(text) ? 3 : 0;
    while (i < text.size()) {
        char32_t c = text[i];
        if (utf8) {
            const Utf8Character character = read_utf8(text, i);
            c = character.value;
            i += size_t(character.length);
        } else {
            ++i;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
            x = 0, ++y;
            continue;
        }
        if (c == '\t') {
            x = std::min(next_tab_stop(x), wrap_at);
            widest = std::max(widest, x);
            continue;
        }
        if (x >= wrap_at) x = 0, ++y;
        if (!put(x, y, glyph_of(c, utf8))) break;
        widest = std::max(widest, ++x);
    }
    return widest;
}

}  // namespace

ArtImage decode_plain_text(std::span<const uint8_t> content, std::optional<int32_t> columns) {
    const bool utf8 = is_utf8_text(content);
    int32_t width = columns.value_or(0);
    if (width <= 0) {
        const int32_t widest = walk_text(content, utf8, ART_MAX_COLUMNS,
                                         [](int32_t, int32_t, uint8_t) { return true; });
        width = std::max(widest, DEFAULT_COLUMNS);
    }
    CellGrid grid(width);
    walk_text(content, utf8, grid.width(), [&grid](int32_t x, int32_t y, uint8_t glyph) {
        Cell* cell = grid.cell(x, y);
        if (cell == nullptr) return false;
        cell->glyph = glyph;
        return true;
    });
    return grid.take_image();
}

}  // namespace tolka::art
