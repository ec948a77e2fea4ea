#include "apps/tolka-play/song_clock.h"

#include <algorithm>

namespace tolka {

namespace {

// A jump that the player never shows (its order breaks away at once, or the
// song ended) stops counting after this long.
constexpr uint64_t JUMP_WAIT_MS = 1000;

}  // namespace

SongClock::SongClock(std::vector<RowTime> rows, uint64_t length_ms, uint64_t loop_ms)
    : rows_(std::move(rows)) {
    uint64_t end_ms = length_ms;
    for (const RowTime& row : rows_) end_ms = std::max(end_ms, row.ms);
    // A loop goes back over the whole looping part; a pattern loop (E6x)
    // or a short jump back inside the song goes back less than half of it.
    loop_distance_ = std::max<uint64_t>(1, (end_ms - std::min(loop_ms, end_ms)) / 2);
}

void SongClock::jump_requested(uint32_t order, uint64_t now_ms) {
    jump_pending_ = true;
    jump_order_ = order;
    jump_at_ms_ = now_ms;
}

void SongClock::observe(uint32_t position, uint64_t now_ms) {
    playing_order_ = position >> 16;
    const uint64_t ms = time_of(position);
    if (jump_pending_) {
        if (playing_order_ == jump_order_ || now_ms - jump_at_ms_ >= JUMP_WAIT_MS) {
            jump_pending_ = false;
        }
    } else if (ms + loop_distance_ <= elapsed_ms_) {
        ++pass_;
    }
    elapsed_ms_ = ms;
}

// Rows the played-once pass never reached take the time of the nearest
// earlier row it did.
uint64_t SongClock::time_of(uint32_t position) const {
    const auto after =
        std::upper_bound(rows_.begin(), rows_.end(), position,
                         [](uint32_t wanted, const RowTime& row) { return wanted < row.position; });
    return after == rows_.begin() ? 0 : std::prev(after)->ms;
}

}  // namespace tolka
