#include "apps/tolka-play/status_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolka {

namespace {

constexpr int METER_WIDTH = 16;
constexpr double LEVEL_MAX = 32767.0;
constexpr double METER_RANGE_DB = 42.0;

// A decibel scale: the mean magnitude of music sits far below full scale,
// where a linear bar would hardly move.
std::string meter(uint32_t level) {
    int filled = 0;
    if (level > 0) {
        double db = 20.0 * std::log10(static_cast<double>(level) / LEVEL_MAX);
        filled = static_cast<int>(std::lround((1.0 + db / METER_RANGE_DB) * METER_WIDTH));
        filled = std::clamp(filled, 0, METER_WIDTH);
    }
    return std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(METER_WIDTH - filled), '-');
}

}  // namespace

std::string status_line(const PlayStatus& status) {
    uint32_t seconds = status.elapsed_ms / 1000;
    char head[64];
    std::snprintf(head, sizeof head, "order %03u row %03u  %02u:%02u  ",
                  static_cast<unsigned>(status.position >> 16),
                  static_cast<unsigned>(status.position & 0xFFFF),
                  static_cast<unsigned>(seconds / 60), static_cast<unsigned>(seconds % 60));
    char tail[64];
    std::snprintf(tail, sizeof tail, "  vol %2u  %s%s", static_cast<unsigned>(status.volume_level),
                  status.profile, status.paused ? "  paused" : "");
    return head + ("L " + meter(status.levels >> 16)) + " R " + meter(status.levels & 0xFFFF) +
           tail;
}

}  // namespace tolka
