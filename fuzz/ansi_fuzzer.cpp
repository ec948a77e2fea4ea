// The ANSI interpreter (with SAUCE and plain text beside it) on arbitrary
// bytes: one byte of choices (iCE, a width, the file name's format), then
// the file. The grid must stay within the limits and hold width x height cells.
#include <cstddef>
#include <cstdint>
#include <span>

#include "art/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka::art;
    if (size == 0) return 0;
    const uint8_t choices = data[0];
    static constexpr const char* NAMES[] = {"a.ans", "a.ice", "a.nfo", "a.txt"};
    DecodeOverrides overrides;
    if ((choices & 4) != 0) overrides.ice_colours = (choices & 8) != 0;
    if ((choices & 16) != 0) overrides.columns = int32_t(choices) * 40 - 2000;  // negative to wide
    const DecodeResult result =
        decode_art(NAMES[choices & 3], std::span<const uint8_t>(data + 1, size - 1), overrides);
    if (!result.image) return 0;
    const ArtImage& image = *result.image;
    if (image.width < 1 || image.width > ART_MAX_COLUMNS) __builtin_trap();
    if (int64_t(image.width) * image.height > ART_MAX_CELLS) __builtin_trap();
    if (image.cells.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
    return 0;
}
