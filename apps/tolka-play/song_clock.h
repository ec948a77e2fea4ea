// Where a song is in time, worked out from the position the player is
// playing rather than from the wall clock, so that order jumps move it and a
// song that loops starts again from its loop point.
#pragma once

#include <cstdint>
#include <vector>

namespace tolka {

// When a row first begins on a played-once pass, keyed by the position as
// player_get_position gives it: (order << 16) | row.
struct RowTime {
    uint32_t position;
    uint64_t ms;
};

class SongClock {
  public:
    // rows: sorted by position. length_ms: played once (0: unknown).
    // loop_ms: where a loop goes back to (the loop point, or the restart
    // position of a song that runs off its end).
    SongClock(std::vector<RowTime> rows, uint64_t length_ms, uint64_t loop_ms);

    // A key asked the player for `order`; until the player is heard there
    // (or a second has passed), keys step on from it and a move back is no
    // loop.
    void jump_requested(uint32_t order, uint64_t now_ms);
    // The position the player is playing now.
    void observe(uint32_t position, uint64_t now_ms);

    uint64_t elapsed_ms() const { return elapsed_ms_; }
    // 1 on the first pass through the song, 2 once it has looped, ...
    uint32_t pass() const { return pass_; }
    // The order that keys step from: one asked for and not yet heard, else
    // the one playing.
    uint32_t order() const { return jump_pending_ ? jump_order_ : playing_order_; }

  private:
    uint64_t time_of(uint32_t position) const;

    std::vector<RowTime> rows_;
    uint64_t loop_distance_;  // a move back at least this far is a loop
    uint64_t elapsed_ms_ = 0;
    uint32_t pass_ = 1;
    uint32_t playing_order_ = 0;
    bool jump_pending_ = false;
    uint32_t jump_order_ = 0;
    uint64_t jump_at_ms_ = 0;
};

}  // namespace tolka
