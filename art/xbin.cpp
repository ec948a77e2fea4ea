#include "art/formats.h"

namespace tolka::art {

DecodeResult decode_xbin(std::span<const uint8_t>, std::optional<bool>) {
    return {std::nullopt, "XBin is not decoded yet"};
}

}  // namespace tolka::art
