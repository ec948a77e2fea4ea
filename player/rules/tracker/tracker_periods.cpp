// The tracker rule set's frequency of a period (RuleSet::period_frequency).
#include <cstdint>

#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

uint32_t tracker_period_frequency(const PlayerState& state, int32_t period, int32_t period_offset) {
    // A channel that no note has tuned plays at no speed at all: the
    // sample's first frame is held (a note below the range starts it so).
    if (period == 0) return 0;
    if (!(state.song.flags & LINEAR_PERIODS)) {
        return period_frequency(state, period, period_offset);
    }
    // The linear period heard is the period minus the offset, and only it
    // must be positive: an arpeggio from a high note down to the ceiling
    // has a large negative offset.
    const int64_t heard = int64_t{period} - period_offset;
    if (heard <= 0) return LOWEST_RATE;
    return linear_period_rate(heard);
}

}  // namespace tolka
