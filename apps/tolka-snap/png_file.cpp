#include "apps/tolka-snap/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tolka {
namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// One row at a time: drawn as 0x00RRGGBB pixels, then packed as RGB bytes.
struct RowMaker {
    const std::function<void(int32_t, uint32_t*)>& draw_row;
    std::vector<uint32_t> pixels;
    std::vector<png_byte> bytes;

    png_bytep make(int32_t y) {
        draw_row(y, pixels.data());
        for (size_t i = 0; i < pixels.size(); ++i) {
            bytes[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
            bytes[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
            bytes[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
        }
        return bytes.data();
    }
};

// libpng reports errors by longjmp; keep this frame free of objects with
// destructors between setjmp and the calls that may jump.
bool write_rows(FILE* file, int32_t width, int32_t height, RowMaker& rows) {
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png == nullptr) return false;
    writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr) return false;
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_init_io(writer.png, file);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    for (int32_t y = 0; y < height; ++y) png_write_row(writer.png, rows.make(y));
    png_write_end(writer.png, nullptr);
    return true;
}

}  // namespace

bool write_png_rows(const char* path, int32_t width, int32_t height,
                    const std::function<void(int32_t, uint32_t*)>& draw_row) {
    if (width <= 0 || height <= 0) return false;
    RowMaker rows{draw_row, std::vector<uint32_t>(size_t(width)),
                  std::vector<png_byte>(size_t(width) * 3)};
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = write_rows(file, width, height, rows);
    return std::fclose(file) == 0 && written;
}

bool write_png(const char* path, const uint32_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr) return false;
    return write_png_rows(path, width, height, [&](int32_t y, uint32_t* row) {
        const uint32_t* source = pixels + int64_t{y} * width;
        std::copy(source, source + width, row);
    });
}

}  // namespace tolka
