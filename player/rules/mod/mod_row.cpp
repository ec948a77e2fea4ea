// The MOD rule set's channel steps, clock and panning.
#include <algorithm>
#include <cstdint>

#include "player/rules/mod/mod_rules.h"
#include "player/rules/tracker/tracker.h"
#include "player/sequencing/sequencer.h"

namespace tolka {

namespace {

// The PAL Amiga's period clock, times four for the periods' scale.
constexpr uint32_t PAL_CLOCK_X4 = 4 * 3546895;
constexpr int32_t HARD_RIGHT = 255;

// MOD samples carry no panning: a channel keeps its own (the Amiga's side,
// or what 8xx set). The tracker's steps give a channel its sample's panning
// at an instrument number, so while they run, the samples they may read
// (the cell's instrument's and the playing one's) lend the channel's.
struct LentPanning {
    Sample* samples[2] = {};
    uint8_t kept[2] = {};

    void lend(Sample* sample, int32_t panning, int slot) {
        if (sample == nullptr) return;
        samples[slot] = sample;
        kept[slot] = sample->panning;
        sample->panning = static_cast<uint8_t>(std::clamp(panning, 0, HARD_RIGHT));
    }
    ~LentPanning() {
        for (int i = 1; i >= 0; --i)
            if (samples[i] != nullptr) samples[i]->panning = kept[i];
    }
};

Sample* instrument_sample(const PlayerState& state, uint32_t index) {
    if (index >= state.song.instrument_count) return nullptr;
    return state.song.instruments[index].samples[0];
}

void lend_panning(const PlayerState& state, const Channel& channel, const PatternCell& cell,
                  LentPanning& lent) {
    if (cell.instrument != 0) {
        lent.lend(instrument_sample(state, cell.instrument - 1u), channel.panning.value, 0);
    }
    lent.lend(instrument_sample(state, channel.note.sample_instrument), channel.panning.value, 1);
}

}  // namespace

void mod_channel_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                     bool& jump_in_row) {
    LentPanning lent;
    lend_panning(state, channel, cell, lent);
    tracker_channel_row(state, channel, cell, jump_in_row);
}

void mod_channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell) {
    LentPanning lent;
    lend_panning(state, channel, cell, lent);
    tracker_channel_tick(state, channel, cell);
}

uint32_t mod_period_frequency(const PlayerState&, int32_t period, int32_t period_offset) {
    if (period == 0) return 0;
    const int64_t heard = int64_t{period} + period_offset;
    if (heard <= 0) return 0;
    return static_cast<uint32_t>(PAL_CLOCK_X4 / heard);
}

}  // namespace tolka
