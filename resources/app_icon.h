// The program's 48 x 48 icon, the one the desktop entry shows
// (tolka-48.png), for the window to show as well. Both are drawn by
// tools/icongen; ctest checks that they match what it draws.
#pragma once

#include <cstdint>

namespace tolka {

constexpr int APP_ICON_SIZE = 48;
// 0xAARRGGBB, row-major, top row first.
extern const uint32_t AppIconPixels[APP_ICON_SIZE * APP_ICON_SIZE];

}  // namespace tolka
