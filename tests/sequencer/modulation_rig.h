// A channel with its voice pair, an instrument and a sample, built by hand
// for the modulation tests.
#pragma once

#include <memory>

#include "player/modulation/modulation.h"
#include "player/rules/rule_sets.h"
#include "player/song/player_state.h"

namespace tolka {

struct ModulationRig {
    std::unique_ptr<PlayerState> state = make_player_state();
    Voice voices[4]{};
    Channel channel{};
    Instrument instrument{};
    Sample sample{};

    explicit ModulationRig(bool linear = true) {
        choose_rule_set(*state, PlaybackProfile::classic);
        state->voices = voices;
        state->song.flags = linear ? LINEAR_PERIODS : 0;
        state->global_volume = 64;
        voices[0].step_int = 1;
        voices[2].step_int = 1;
        channel.voice = &voices[0];
        channel.volume.value = 64;
        channel.panning.value = 128;
        channel.envelopes.volume.value = 64;
        channel.envelopes.panning.value = 32;
        channel.volume.fadeout = 65536;
    }

    void update(uint8_t flags) {
        channel.flags = flags;
        update_voice(*state, channel, sample, instrument);
    }
};

}  // namespace tolka
