// Small helpers shared by the canvas tests: a zeroed ViewerState with the
// start-up font selection and canvases made through surface_create.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/window.h"
#include "viewer/fonts.h"
#include "viewer/viewer_state.h"

namespace tolka::testing {

inline std::unique_ptr<ViewerState> make_state() {
    auto state = std::make_unique<ViewerState>();
    select_font437(*state);
    return state;
}

inline uint32_t pixel(const Surface& surface, int32_t x, int32_t y) {
    return surface.pixels[static_cast<int64_t>(y) * surface.width + x];
}

// Every channel (and the top byte) lowered by 50, as one fade does.
inline uint32_t faded(uint32_t value) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t byte = (value >> shift) & 0xFF;
        out |= (byte > 50 ? byte - 50 : 0) << shift;
    }
    return out;
}

}  // namespace tolka::testing
