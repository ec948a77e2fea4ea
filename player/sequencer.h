// The sequencer: walks the order list and the rows, one tick at a time.
#pragma once

#include <cstdint>

#include "player/player_state.h"

namespace tolka {

// Frames per tick for a BPM: 120000 / bpm, 120000 for bpm 0.
void set_tempo(PlayerState& state, int32_t bpm);

// Runs one tick. False when a no-loop song has run off its last order: the
// song-end hook has been called and nothing of this tick is to be mixed.
bool sequencer_step(PlayerState& state);
const Pattern* process_row(PlayerState& state);
void process_tick(PlayerState& state);
void instrument_reset(Channel& channel, const Sample& sample);

// The instrument record and sample that a channel's latched instrument and
// note select (the shared empty instrument and empty_sample where none).
const Instrument& channel_instrument(const PlayerState& state, const Channel& channel);
const Sample& channel_sample(const PlayerState& state, const Channel& channel,
                             const Instrument& instrument);

}  // namespace tolka
