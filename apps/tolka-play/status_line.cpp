#include "apps/tolka-play/status_line.h"

#include <algorithm>
#include <cstdio>

namespace tolka {

namespace {

constexpr uint64_t BAR_WIDTH = 16;

std::string clock_text(uint64_t ms) {
    const uint64_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

std::string progress_bar(uint64_t elapsed_ms, uint64_t length_ms) {
    if (length_ms == 0) return "";
    const uint64_t filled = std::min(BAR_WIDTH, elapsed_ms * BAR_WIDTH / length_ms);
    return " [" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, '-') + "]";
}

}  // namespace

std::string status_line(const PlayStatus& status) {
    char middle[96];
    std::snprintf(middle, sizeof middle, "  %u/%u  %s / %s", status.song_number, status.song_count,
                  clock_text(status.elapsed_ms).c_str(),
                  status.length_ms == 0 ? "--:--" : clock_text(status.length_ms).c_str());
    char tail[64];
    std::snprintf(tail, sizeof tail, "  order %03u row %03u  vol %2u  %s%s",
                  static_cast<unsigned>(status.position >> 16),
                  static_cast<unsigned>(status.position & 0xFFFF), status.volume_level,
                  status.profile, status.paused ? "  paused" : "");
    return status.title + middle + progress_bar(status.elapsed_ms, status.length_ms) + tail;
}

}  // namespace tolka
