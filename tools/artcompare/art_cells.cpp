// art-cells FILE: the cell grid the art decoders make of FILE, as text: a
// first line "WIDTH HEIGHT", then one line per cell in reading order with
// the glyph code, foreground and background (hex 0xRRGGBB) and attributes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "art/decode.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: art-cells FILE\n");
        return argc == 2 ? 0 : 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "art-cells: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const tolka::art::DecodeResult result = tolka::art::decode_art(argv[1], bytes);
    if (!result.image) {
        std::fprintf(stderr, "art-cells: %s: %s\n", argv[1], result.error.c_str());
        return 1;
    }
    const tolka::art::ArtImage& image = *result.image;
    std::printf("%d %d\n", image.width, image.height);
    for (const tolka::art::Cell& cell : image.cells) {
        std::printf("%u %06x %06x %u\n", unsigned(cell.glyph), unsigned(cell.foreground),
                    unsigned(cell.background), unsigned(cell.attributes));
    }
    return 0;
}
