// The 26 master volume levels of player_set_volume, shared by the player and
// the tools that render with a chosen level.
#pragma once

#include <array>
#include <cstdint>

namespace tolka {

constexpr uint32_t MASTER_VOLUME_LEVELS = 26;
constexpr uint32_t MASTER_VOLUME_UNITY = 0x8000;

// Level i is 32768 * 10^((i - 25) / 10) rounded; level 0 keeps a gain of 1
// rather than 0, because a stored 0 means "never set" and would turn back
// into unity at the next start.
constexpr std::array<uint32_t, MASTER_VOLUME_LEVELS> MASTER_VOLUME_GAINS = {
    1,    130,  164,  207,  260,  328,  413,  519,   654,   823,   1036,  1305,  1642,
    2068, 2603, 3277, 4125, 5193, 6538, 8231, 10362, 13045, 16423, 20675, 26029, 32768,
};

// The gain of a level; levels above 25 (as unsigned numbers) count as 25.
constexpr uint32_t master_volume_gain(uint32_t level) {
    return MASTER_VOLUME_GAINS[level < MASTER_VOLUME_LEVELS ? level : MASTER_VOLUME_LEVELS - 1];
}

}  // namespace tolka
