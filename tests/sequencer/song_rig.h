// Tiny songs written with the test XM writer, loaded and stepped tick by
// tick.
#pragma once

#include <memory>
#include <vector>

#include "player/sequencing/sequencer.h"
#include "tests/support/xm_writer.h"

namespace tolka {

// One instrument with one short looped sample (volume 50, panning 100,
// relative note 0), mapped to every note.
inline XmInstrument plain_instrument(uint8_t volume = 50) {
    XmInstrument instrument;
    XmSample sample =
        XmSample::looped(XmSample::pcm8({0, 20, 40, 20, 0, -20, -40, -20}), LOOP_FORWARD, 0, 8);
    sample.volume = volume;
    sample.panning = 100;
    instrument.samples.push_back(sample);
    return instrument;
}

struct Position {
    int32_t order;
    int32_t row;
    int32_t tick;
    bool operator==(const Position&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "(" << p.order << "," << p.row << "," << p.tick << ")";
}

struct SongRun {
    std::unique_ptr<PlayerState> state;

    explicit SongRun(const XmSong& song) : state(load_xm(write_xm(song))) {}

    Channel& channel(int c = 0) { return state->channel_states[c]; }

    // Runs a step and gives back the order, row and tick that it processed.
    Position step() {
        const int32_t tick = state->tick;
        EXPECT_TRUE(sequencer_step(*state));
        return {state->order, state->row, tick};
    }

    std::vector<Position> trace(int steps) {
        std::vector<Position> positions;
        for (int i = 0; i < steps; ++i) positions.push_back(step());
        return positions;
    }
};

}  // namespace tolka
