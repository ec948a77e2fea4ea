// XBin: an 11-byte header ("XBIN" 26, width, height, font height, flags),
// then an optional palette, an optional font and the character/attribute
// pairs, plain or run-length compressed.
#include <string>

#include "art/cell_grid.h"
#include "art/formats.h"
#include "art/palette.h"

namespace tolka::art {
namespace {

constexpr size_t HEADER_BYTES = 11;
constexpr size_t PALETTE_BYTES = 48;
constexpr int32_t MAX_FONT_HEIGHT = 32;

// Header flags.
constexpr uint8_t HAS_PALETTE = 0x01;
constexpr uint8_t HAS_FONT = 0x02;
constexpr uint8_t COMPRESSED = 0x04;
constexpr uint8_t NON_BLINK = 0x08;  // iCE colours
constexpr uint8_t CHARACTERS_512 = 0x10;

// Compressed runs: the top two bits of a run's first byte say what repeats,
// the low six bits are its length less one.
constexpr uint8_t RUN_PLAIN = 0;      // length pairs follow
constexpr uint8_t RUN_CHARACTER = 1;  // one character, then length attributes
constexpr uint8_t RUN_ATTRIBUTE = 2;  // one attribute, then length characters
constexpr uint8_t RUN_BOTH = 3;       // one pair, repeated

struct Header {
    int32_t width;
    int32_t height;
    int32_t font_height;
    uint8_t flags;
};

DecodeResult refuse(std::string reason) {
    return {std::nullopt, "XBin: " + reason};
}

uint32_t six_bit_to_eight(uint8_t value) {
    value &= 0x3F;
    return uint32_t((value << 2) | (value >> 4));
}

// Reads pairs into the grid, plain or compressed; returns the number of
// cells read, which is short of `cells` when the data ends early.
class PairReader {
  public:
    PairReader(std::span<const uint8_t> data, size_t cells, bool compressed)
        : data_(data), cells_(cells), compressed_(compressed) {}

    template <typename Put>
    size_t read(Put&& put) {
        size_t done = 0;
        size_t at = 0;
        while (done < cells_) {
            if (!compressed_) {
                if (at + 2 > data_.size()) break;
                if (!put(done++, data_[at], data_[at + 1])) break;
                at += 2;
                continue;
            }
            if (at >= data_.size()) break;
            const uint8_t kind = data_[at] >> 6;
            const size_t length = size_t(data_[at] & 0x3F) + 1;
            ++at;
            const size_t run_bytes = kind == RUN_PLAIN  ? 2 * length
                                     : kind == RUN_BOTH ? 2
                                                        : 1 + length;
            if (at + run_bytes > data_.size()) break;
            for (size_t k = 0; k < length && done < cells_; ++k) {
                uint8_t character = 0, attribute = 0;
                switch (kind) {
                    case RUN_PLAIN:
                        character = data_[at + 2 * k], attribute = data_[at + 2 * k + 1];
                        break;
                    case RUN_CHARACTER:
                        character = data_[at], attribute = data_[at + 1 + k];
                        break;
                    case RUN_ATTRIBUTE:
                        attribute = data_[at], character = data_[at + 1 + k];
                        break;
                    default:
                        character = data_[at], attribute = data_[at + 1];
                        break;
                }
                if (!put(done++, character, attribute)) return done;
            }
            at += run_bytes;
        }
        return done;
    }

  private:
    std::span<const uint8_t> data_;
    size_t cells_;
    bool compressed_;
};

}  // namespace

DecodeResult decode_xbin(std::span<const uint8_t> content, std::optional<bool> ice_colours) {
    if (content.size() < HEADER_BYTES) return refuse("the file is shorter than its header");
    const Header header{content[5] | (content[6] << 8), content[7] | (content[8] << 8), content[9],
                        content[10]};
    if (header.width == 0 || header.height == 0) return refuse("the width or height is zero");
    if (header.width > ART_MAX_COLUMNS) {
        return refuse("the width " + std::to_string(header.width) + " is over " +
                      std::to_string(ART_MAX_COLUMNS) + " columns");
    }
    if (header.font_height < 1 || header.font_height > MAX_FONT_HEIGHT) {
        return refuse("the font height " + std::to_string(header.font_height) +
                      " is not between 1 and 32");
    }
    size_t at = HEADER_BYTES;
    Palette16 palette = VGA_PALETTE;
    if ((header.flags & HAS_PALETTE) != 0) {
        if (content.size() - at < PALETTE_BYTES) return refuse("the palette is cut short");
        for (size_t i = 0; i < 16; ++i) {
            palette[i] = (six_bit_to_eight(content[at + 3 * i]) << 16) |
                         (six_bit_to_eight(content[at + 3 * i + 1]) << 8) |
                         six_bit_to_eight(content[at + 3 * i + 2]);
        }
        at += PALETTE_BYTES;
    }
    const bool has_512 = (header.flags & CHARACTERS_512) != 0;
    std::optional<EmbeddedFont> font;
    if ((header.flags & HAS_FONT) != 0) {
        font.emplace();
        font->height = header.font_height;
        font->glyph_count = has_512 ? 512 : 256;
        const size_t font_bytes = size_t(font->glyph_count) * size_t(font->height);
        if (content.size() - at < font_bytes) return refuse("the font is cut short");
        font->rows.assign(content.begin() + ptrdiff_t(at),
                          content.begin() + ptrdiff_t(at + font_bytes));
        at += font_bytes;
    }

    const bool ice = ice_colours.value_or((header.flags & NON_BLINK) != 0);
    const size_t cells = size_t(header.width) * size_t(header.height);
    const std::span<const uint8_t> data = content.subspan(at);
    const bool compressed = (header.flags & COMPRESSED) != 0;
    if (!compressed && data.size() / 2 < cells) {
        return refuse("the header gives " + std::to_string(header.width) + " x " +
                      std::to_string(header.height) + " cells but the data holds " +
                      std::to_string(data.size() / 2));
    }
    CellGrid grid(header.width);
    const size_t width = size_t(header.width);
    const size_t read = PairReader(data, cells, compressed)
                            .read([&](size_t index, uint8_t character, uint8_t attribute) {
                                Cell* cell =
                                    grid.cell(int32_t(index % width), int32_t(index / width));
                                if (cell == nullptr) return false;
                                // With 512 characters, foreground bit 3 picks the second 256.
                                const uint16_t glyph =
                                    uint16_t(character + (has_512 && (attribute & 0x08) ? 256 : 0));
                                *cell = attribute_cell(glyph, attribute, ice, palette);
                                return true;
                            });
    ArtImage image = grid.take_image();
    if (read < cells && !image.truncated) {
        return refuse("the compressed data ends after " + std::to_string(read) + " of " +
                      std::to_string(cells) + " cells");
    }
    image.ice_colours = ice;
    image.font = std::move(font);
    return {std::move(image), {}};
}

}  // namespace tolka::art
