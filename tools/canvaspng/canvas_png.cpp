// canvas-png: draws an art file into the art canvas and runs side-panel
// frames, then writes both canvases as PNG pictures.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "viewer/art_canvas.h"
#include "viewer/fonts.h"
#include "viewer/panel.h"

namespace {

using namespace tolka;

constexpr const char* PROGRAM = "canvas-png";

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: %s [--frames N] [--latin1] [--rows N] ART_FILE OUT_DIR\n"
                 "Draws ART_FILE into the art canvas and runs N side-panel frames\n"
                 "(default 200), then writes OUT_DIR/art.png (the top ROWS rows of\n"
                 "the canvas, default all) and OUT_DIR/panel.png.\n"
                 "  --latin1   draw with FontLatin1 instead of Font437\n",
                 PROGRAM);
}

bool write_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = pixels[static_cast<int64_t>(y) * width + x];
            row[x * 3] = (value >> 16) & 0xFF;
            row[x * 3 + 1] = (value >> 8) & 0xFF;
            row[x * 3 + 2] = value & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool parse_count(const char* text, int32_t& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 0 || value > 1000000) return false;
    out = static_cast<int32_t>(value);
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t frames = 200;
    int32_t rows = -1;
    bool latin1 = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--latin1") {
            latin1 = true;
        } else if (arg == "--frames" || arg == "--rows") {
            if (i + 1 >= argc) return fail(arg + " needs a number");
            int32_t& target = arg == "--frames" ? frames : rows;
            if (!parse_count(argv[++i], target)) return fail(arg + ": not a count: " + argv[i]);
        } else if (arg.starts_with("-")) {
            return fail("unknown option " + arg + " (see --help)");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return fail("expects ART_FILE and OUT_DIR (see --help)");

    std::ifstream in(positional[0], std::ios::binary);
    if (!in) return fail(positional[0] + ": cannot open");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    auto state = std::make_unique<ViewerState>();
    select_font437(*state);
    if (latin1) toggle_font_selection(*state);
    init_scrollers(*state);
    if (!layout_art_canvas(*state, nullptr, text.c_str())) {
        return fail(positional[0] + ": too many lines for the art canvas");
    }
    render_art_text(*state);
    if (!surface_create(state->panel_canvas, nullptr, PANEL_WIDTH, PANEL_HEIGHT)) {
        return fail("cannot create the panel canvas");
    }
    init_particles(state->particles, PANEL_HEIGHT, PANEL_WIDTH);
    const char title[] =
        "                           current song : tideline                           ";
    std::memcpy(state->title_line, title, sizeof title);
    for (int32_t i = 0; i < frames; ++i) panel_frame(*state);

    const Surface& art = state->art_canvas;
    const int32_t art_rows = rows < 0 || rows > art.height ? art.height : rows;
    const std::string dir = positional[1];
    if (art_rows > 0 && !write_png(dir + "/art.png", art.pixels, art.width, art_rows)) {
        return fail(dir + "/art.png: cannot write");
    }
    const Surface& panel = state->panel_canvas;
    if (!write_png(dir + "/panel.png", panel.pixels, panel.width, panel.height)) {
        return fail(dir + "/panel.png: cannot write");
    }
    return 0;
}
