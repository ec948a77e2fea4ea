// One channel driven through the effect tables the way row and tick
// processing drive it, without notes, envelopes or update_voice, so that a
// test sees exactly what the effects do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "player/effects/effects.h"
#include "player/rules/rule_sets.h"
#include "player/song/player_state.h"

namespace tolka {

struct EffectRig {
    std::unique_ptr<PlayerState> state = make_player_state();
    Voice voices[2]{};
    Channel channel{};
    Sample sample{};
    Instrument instrument{};
    bool jump_in_row = false;
    RowContext context{0, 0, 0, &jump_in_row};

    EffectRig() {
        choose_rule_set(*state, PlaybackProfile::classic);
        channel.voice = &voices[0];
        state->speed = 6;
        state->global_volume = 64;
        state->song.song_length = 4;
        state->song.flags = LINEAR_PERIODS;
        state->next_order = -1;
        state->next_row = -1;
        sample.length = 1000;
        sample.loop_length = 1000;
        sample.volume = 64;
    }

    // Tick 0 up to the effect: saves the row context and clears the tick's
    // temporaries as row processing does.
    void begin_row(uint8_t volume_byte = 0) {
        state->tick = 0;
        context = RowContext{channel.pitch.period, channel.volume.value, channel.panning.value,
                             &jump_in_row};
        channel.volume.offset = 0;
        channel.pitch.offset = 0;
        channel.flags = UPDATE_PITCH | UPDATE_VOLUME;
        volume_column_row(*state, channel, volume_byte);
    }

    void dispatch_row(uint8_t effect, uint8_t param) {
        const PatternCell cell{0, 0, 0, effect, param};
        dispatch_row_effect(row_effect_table, *state, channel, cell, instrument, sample, context);
    }

    void row(uint8_t effect, uint8_t param, uint8_t volume_byte = 0) {
        begin_row(volume_byte);
        dispatch_row(effect, param);
    }

    void tick(int32_t tick_number, uint8_t effect, uint8_t param, uint8_t volume_byte = 0) {
        state->tick = tick_number;
        channel.volume.offset = 0;
        channel.pitch.offset = 0;
        channel.flags = 0;
        volume_column_tick(*state, channel, volume_byte);
        const PatternCell cell{0, 0, volume_byte, effect, param};
        dispatch_tick_effect(tick_effect_table, *state, channel, cell, sample, instrument);
    }

    // Plays rows of `ticks` ticks each and records `field` after every tick.
    std::vector<int32_t> play(const std::vector<std::pair<uint8_t, uint8_t>>& rows, int ticks,
                              const std::function<int32_t(const EffectRig&)>& field) {
        std::vector<int32_t> trace;
        for (const auto& [effect, param] : rows) {
            row(effect, param);
            trace.push_back(field(*this));
            for (int t = 1; t < ticks; ++t) {
                tick(t, effect, param);
                trace.push_back(field(*this));
            }
        }
        return trace;
    }
};

}  // namespace tolka
