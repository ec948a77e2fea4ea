// Plain text: tabs to the next multiple of 8 columns, CR, CR LF and LF as
// line ends, NUL as a space, every other byte its code page 437 glyph.
#include <algorithm>
#include <vector>

#include "art/cell_grid.h"
#include "art/cp437.h"
#include "art/formats.h"

namespace tolka::art {
namespace {

constexpr int32_t TAB_STOP = 8;
constexpr int32_t DEFAULT_COLUMNS = 80;
constexpr uint8_t UNKNOWN_GLYPH = '?';

// The code points of `bytes` when they are valid UTF-8 holding at least one
// character past ASCII (a leading byte order mark dropped); empty otherwise.
std::optional<std::vector<char32_t>> utf8_characters(std::span<const uint8_t> bytes) {
    std::vector<char32_t> characters;
    bool past_ascii = false;
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = bytes[i];
        int length = 1;
        char32_t value = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3, value = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, value = lead & 0x1F;
        } else if (lead >= 0x80) {
            return std::nullopt;
        }
        if (i + size_t(length) > bytes.size()) return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const uint8_t next = bytes[i + size_t(k)];
            if ((next & 0xC0) != 0x80) return std::nullopt;
            value = (value << 6) | (next & 0x3F);
        }
        static constexpr char32_t SHORTEST[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < SHORTEST[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            return std::nullopt;
        }
        past_ascii = past_ascii || length > 1;
        if (!(i == 0 && value == 0xFEFF)) characters.push_back(value);
        i += size_t(length);
    }
    if (!past_ascii) return std::nullopt;
    return characters;
}

// Walks the text as glyph codes (32 for NUL, '?' for a character without a
// glyph), calling put(x, y, glyph) per drawn character; returns the widest
// line's width. Lines wrap at `wrap_at` columns.
template <typename Character, typename Put>
int32_t walk_text(std::span<const Character> text, int32_t wrap_at, Put&& put) {
    int32_t x = 0, y = 0, widest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            x = 0, ++y;
            continue;
        }
        if (c == '\t') {
            x = std::min((x / TAB_STOP + 1) * TAB_STOP, wrap_at);
            widest = std::max(widest, x);
            continue;
        }
        if (x >= wrap_at) x = 0, ++y;
        uint8_t glyph = UNKNOWN_GLYPH;
        if (c == 0) {
            glyph = ' ';
        } else if (c < 0x100 && sizeof(Character) == 1) {
            glyph = uint8_t(c);
        } else if (const auto code = cp437_from_unicode(c)) {
            glyph = *code;
        }
        if (!put(x, y, glyph)) break;
        widest = std::max(widest, ++x);
    }
    return widest;
}

template <typename Character>
ArtImage decode_characters(std::span<const Character> text, std::optional<int32_t> columns) {
    int32_t width = columns.value_or(0);
    if (width <= 0) {
        const int32_t widest =
            walk_text(text, ART_MAX_COLUMNS, [](int32_t, int32_t, uint8_t) { return true; });
        width = std::max(widest, DEFAULT_COLUMNS);
    }
    CellGrid grid(width);
    walk_text(text, grid.width(), [&grid](int32_t x, int32_t y, uint8_t glyph) {
        Cell* cell = grid.cell(x, y);
        if (cell == nullptr) return false;
        cell->glyph = glyph;
        return true;
    });
    return grid.take_image();
}

}  // namespace

ArtImage decode_plain_text(std::span<const uint8_t> content, std::optional<int32_t> columns) {
    if (const auto characters = utf8_characters(content)) {
        return decode_characters(std::span<const char32_t>(*characters), columns);
    }
    return decode_characters(content, columns);
}

}  // namespace tolka::art
