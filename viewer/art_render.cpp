#include "viewer/art_render.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "viewer/assets/art_fonts.h"

namespace tolka {
namespace {

constexpr int32_t NINTH_COLUMN_FIRST = 0xC0;  // the line-drawing codes whose eighth
constexpr int32_t NINTH_COLUMN_LAST = 0xDF;   // pixel a VGA card repeats in the ninth

// SAUCE font names of 8-row fonts, matched at the start of the name, case
// ignored ("IBM VGA50 437" is IBM VGA50 with its code page named).
constexpr std::array<std::string_view, 6> EIGHT_ROW_FONT_NAMES = {
    "IBM VGA50", "IBM EGA43", "Amiga", "C64", "Atari", "IBM CGA",
};

// A VGA screen of 400 lines shown at 4:3: a pixel is 1.35 times as high as
// it is wide with 9-pixel cells (720 across), 1.2 times with 8-pixel cells.
struct Stretch {
    int64_t numerator;
    int64_t denominator;
};
Stretch vga_stretch(int32_t cell_width) {
    return cell_width == 9 ? Stretch{27, 20} : Stretch{6, 5};
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

uint32_t glyph_row_bits(const ArtFont& font, uint16_t glyph, int32_t row) {
    if (glyph >= font.glyph_count) return 0;
    return font.rows[int64_t{glyph} * font.height + row];
}

}  // namespace

ArtFont art_font_8x16() {
    return {&ArtFont8x16[0][0], 16, 256};
}

ArtFont art_font_8x8() {
    return {&ArtFont8x8[0][0], 8, 256};
}

bool font_name_is_8_rows(std::string_view font_name) {
    return std::any_of(
        EIGHT_ROW_FONT_NAMES.begin(), EIGHT_ROW_FONT_NAMES.end(),
        [&](std::string_view name) { return starts_with_ignoring_case(font_name, name); });
}

ArtFont image_font(const art::ArtImage& image) {
    if (image.font && image.font->height > 0 &&
        image.font->rows.size() >= size_t(image.font->glyph_count) * size_t(image.font->height)) {
        return {image.font->rows.data(), image.font->height, image.font->glyph_count};
    }
    return font_name_is_8_rows(image.font_name) ? art_font_8x8() : art_font_8x16();
}

ArtFont other_font(const ArtFont& font) {
    return font.height == 16 ? art_font_8x8() : art_font_8x16();
}

int64_t ArtLayout::height() const {
    const int64_t rows_of_pixels = int64_t{rows} * cell_height;
    if (!vga_aspect) return rows_of_pixels;
    const Stretch stretch = vga_stretch(cell_width);
    return (rows_of_pixels * stretch.numerator + stretch.denominator - 1) / stretch.denominator;
}

int64_t ArtLayout::source_row(int64_t y) const {
    if (!vga_aspect) return y;
    const Stretch stretch = vga_stretch(cell_width);
    return y * stretch.denominator / stretch.numerator;
}

ArtLayout art_layout(const art::ArtImage& image, const ArtFont& font, int32_t cell_width,
                     bool vga_aspect) {
    return {image.width, image.height, cell_width, font.height, vga_aspect};
}

ArtLayout art_layout(const art::ArtImage& image, const ArtFont& font) {
    return art_layout(image, font, static_cast<int32_t>(image.spacing),
                      image.aspect == art::Aspect::vga);
}

void render_art_row(const art::ArtImage& image, const ArtFont& font, const ArtLayout& layout,
                    int64_t y, bool blink_lit, uint32_t* out) {
    const int64_t font_row = layout.source_row(y);
    const int32_t cell_row = static_cast<int32_t>(font_row / layout.cell_height);
    const int32_t glyph_row = static_cast<int32_t>(font_row % layout.cell_height);
    const bool blink_hidden = !blink_lit && !image.ice_colours;
    for (int32_t x = 0; x < layout.columns; ++x) {
        const art::Cell& cell = image.at(x, cell_row);
        const bool hidden = blink_hidden && (cell.attributes & art::CELL_BLINK) != 0;
        const uint32_t ink = hidden ? cell.background : cell.foreground;
        const uint32_t bits = glyph_row_bits(font, cell.glyph, glyph_row);
        uint32_t* pixel = out + int64_t{x} * layout.cell_width;
        for (int32_t c = 0; c < 8; ++c) pixel[c] = (bits >> (7 - c)) & 1 ? ink : cell.background;
        if (layout.cell_width == 9) {
            const int32_t code = cell.glyph & 0xFF;
            const bool repeats = code >= NINTH_COLUMN_FIRST && code <= NINTH_COLUMN_LAST;
            pixel[8] = repeats ? pixel[7] : cell.background;
        }
    }
}

int64_t shrunk_width(const ArtLayout& layout, int32_t target_width) {
    return std::min<int64_t>(layout.width(), target_width);
}

int64_t shrunk_height(const ArtLayout& layout, int32_t target_width) {
    const int64_t width = layout.width();
    if (width <= target_width) return layout.height();
    return std::max<int64_t>(1, layout.height() * target_width / width);
}

void render_art_rows(const art::ArtImage& image, const ArtFont& font, const ArtLayout& layout,
                     bool blink_lit, int64_t first_row, int32_t row_count,
                     const ArtTarget& target) {
    const int64_t width = layout.width();
    if (width <= 0 || target.target_width <= 0) return;
    const int64_t out_width = shrunk_width(layout, target.target_width);
    const int64_t out_height = shrunk_height(layout, target.target_width);
    const int64_t first = std::max<int64_t>(first_row, 0);
    const int64_t last = std::min<int64_t>(first_row + row_count, out_height);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    if (out_width == width) {
        for (int64_t y = first; y < last; ++y) {
            render_art_row(image, font, layout, y, blink_lit, row.data());
            std::copy(row.begin(), row.end(), target.out + (y - first_row) * target.stride);
        }
        return;
    }
    // Output pixel i covers picture pixels [i * width / out_width, (i + 1) * width / out_width)
    // across, and the same span of rows down.
    std::vector<std::array<uint32_t, 4>> sums(static_cast<size_t>(out_width));
    for (int64_t y = first; y < last; ++y) {
        std::fill(sums.begin(), sums.end(), std::array<uint32_t, 4>{});
        const int64_t top = y * width / out_width;
        const int64_t bottom = std::min((y + 1) * width / out_width, layout.height());
        for (int64_t source_y = top; source_y < bottom; ++source_y) {
            render_art_row(image, font, layout, source_y, blink_lit, row.data());
            for (int64_t i = 0; i < out_width; ++i) {
                std::array<uint32_t, 4>& sum = sums[size_t(i)];
                for (int64_t x = i * width / out_width; x < (i + 1) * width / out_width; ++x) {
                    const uint32_t value = row[size_t(x)];
                    sum[0] += value >> 16 & 0xFF;
                    sum[1] += value >> 8 & 0xFF;
                    sum[2] += value & 0xFF;
                    ++sum[3];
                }
            }
        }
        uint32_t* out = target.out + (y - first_row) * target.stride;
        for (int64_t i = 0; i < out_width; ++i) {
            const std::array<uint32_t, 4>& sum = sums[size_t(i)];
            const uint32_t n = std::max<uint32_t>(sum[3], 1);
            out[i] = (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
        }
    }
}

}  // namespace tolka
