#pragma once

#include <cstdint>

namespace tolka {

// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG; false on any failure.
bool write_png(const char* path, const uint32_t* pixels, int32_t width, int32_t height);

}  // namespace tolka
