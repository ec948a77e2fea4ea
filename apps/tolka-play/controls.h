// What the listener of tolka-play has set; it carries over from song to song.
#pragma once

#include <cstdint>

#include "player/output/master_volume.h"

namespace tolka {

// Two steps below the top (-4 dB), so that + has room to go.
constexpr uint32_t PLAY_START_VOLUME_LEVEL = MASTER_VOLUME_LEVELS - 3;

struct Controls {
    uint32_t volume_level = PLAY_START_VOLUME_LEVEL;
    bool paused = false;
};

}  // namespace tolka
