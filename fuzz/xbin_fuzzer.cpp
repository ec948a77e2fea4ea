// The XBin and BIN decoders on arbitrary bytes (the first byte picks one and
// the iCE override): a refused file has a reason, an accepted one a grid
// within the limits and a font of glyph_count x height rows.
#include <cstddef>
#include <cstdint>
#include <span>

#include "art/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka::art;
    if (size == 0) return 0;
    const uint8_t choices = data[0];
    DecodeOverrides overrides;
    if ((choices & 2) != 0) overrides.ice_colours = (choices & 4) != 0;
    const DecodeResult result = decode_art((choices & 1) != 0 ? "a.bin" : "a.xb",
                                           std::span<const uint8_t>(data + 1, size - 1), overrides);
    if (!result.image) {
        if (result.error.empty()) __builtin_trap();
        return 0;
    }
    const ArtImage& image = *result.image;
    if (image.width < 1 || image.width > ART_MAX_COLUMNS) __builtin_trap();
    if (image.cells.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
    if (int64_t(image.cells.size()) > ART_MAX_CELLS) __builtin_trap();
    if (image.font &&
        image.font->rows.size() != size_t(image.font->glyph_count) * size_t(image.font->height)) {
        __builtin_trap();
    }
    for (const Cell& cell : image.cells) {
        if (cell.glyph >= (image.font ? image.font->glyph_count : 512)) __builtin_trap();
    }
    return 0;
}
