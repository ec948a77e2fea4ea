// The MOD rule set's hooks of the channel step and its clock.
#include <cstdint>

#include "player/rules/mod/mod_rules.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

// The PAL Amiga's period clock, times four for the periods' scale.
constexpr uint32_t PAL_CLOCK_X4 = 4 * 3546895;

}  // namespace

// MOD samples carry no panning: a channel keeps its own (the Amiga's side,
// or what 8xx set), where the tracker's hooks give it its sample's.
void mod_start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                    const CellReading& reading, const Sample& sample) {
    const int32_t panning = channel.panning.value;
    tracker_start_note(state, channel, cell, reading, sample);
    channel.panning.value = panning;
}

void mod_take_instrument(Channel& channel, const PatternCell& cell, const CellReading& reading,
                         const Instrument& instrument, const Sample& sample) {
    const int32_t panning = channel.panning.value;
    tracker_take_instrument(channel, cell, reading, instrument, sample);
    channel.panning.value = panning;
}

uint32_t mod_period_frequency(const PlayerState&, int32_t period, int32_t period_offset) {
    if (period == 0) return 0;
    const int64_t heard = int64_t{period} + period_offset;
    if (heard <= 0) return 0;
    return static_cast<uint32_t>(PAL_CLOCK_X4 / heard);
}

}  // namespace tolka
