#include "art/formats.h"

namespace tolka::art {

ArtImage decode_ansi(std::span<const uint8_t> content, int32_t columns, bool) {
    return decode_plain_text(content, columns);
}

}  // namespace tolka::art
