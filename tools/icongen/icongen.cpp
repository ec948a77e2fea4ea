// icongen OUT.png: the 48 x 48 icon of the desktop entry. The letters "tk"
// of Font437, three times enlarged, each pixel column in its own ramp
// colour as the art canvas colours its characters, inside a ramp frame.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "viewer/art_canvas.h"
#include "viewer/fonts.h"

namespace {

using namespace tolka;

constexpr int SIZE = 48;
constexpr int SCALE = 3;

struct Pixel {
    uint8_t r, g, b, a;
};

Pixel from_rgb(uint32_t rgb) {
    return Pixel{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                 static_cast<uint8_t>(rgb), 255};
}

bool glyph_ink(char c, int x, int y) {
    const int index = c - 32;
    return Font437.sheet[y * Font437.sheet_stride + index * GLYPH_WIDTH + x] != 0;
}

std::vector<Pixel> draw_icon() {
    std::vector<Pixel> image(SIZE * SIZE, Pixel{12, 10, 24, 255});
    // Frame: the ramp once around, as the panel's stripe runs through it.
    for (int i = 0; i < SIZE; ++i) {
        const Pixel colour = from_rgb(ramp_color(35 + i * 10));
        image[i] = image[(SIZE - 1) * SIZE + i] = colour;
        image[i * SIZE] = image[i * SIZE + SIZE - 1] = colour;
    }
    const char letters[] = "tk";
    for (int l = 0; l < 2; ++l) {
        for (int y = 0; y < GLYPH_HEIGHT * SCALE; ++y) {
            for (int x = 0; x < GLYPH_WIDTH * SCALE; ++x) {
                if (!glyph_ink(letters[l], x / SCALE, y / SCALE)) continue;
                const int px = l * GLYPH_WIDTH * SCALE + x;
                image[(12 + y) * SIZE + px] = from_rgb(ramp_color(35 + px * 9));
            }
        }
    }
    return image;
}

bool write_rgba_png(const char* path, std::vector<Pixel>& image) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, SIZE, SIZE, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < SIZE; ++y) {
            png_write_row(png, reinterpret_cast<png_const_bytep>(&image[y * SIZE]));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs("usage: icongen OUT.png\nDraws the 48 x 48 icon of the desktop entry.\n",
                   argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    std::vector<Pixel> image = draw_icon();
    if (!write_rgba_png(argv[1], image)) {
        std::fprintf(stderr, "icongen: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
