// What a channel's latched instrument and note select, and the resets of a
// new instrument. Every rule set's steps and the effects use them.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

// The instrument of a 0-based index (the shared empty instrument where
// there is none).
const Instrument& instrument_at(const PlayerState& state, uint8_t index);
// The instrument record that a channel's latched instrument selects.
const Instrument& channel_instrument(const PlayerState& state, const Channel& channel);
// The sample that the channel's latched note selects in `instrument`'s
// sample map (empty_sample where none). Writable because effect E5 changes
// its finetune.
Sample& channel_sample(const PlayerState& state, const Channel& channel,
                       const Instrument& instrument);
// The sample the channel plays: its note in the sample map of the
// instrument that chose it (Channel::Note::sample_instrument).
Sample& playing_sample(const PlayerState& state, const Channel& channel);
// Latches a 0-based instrument index as the channel's instrument, the one
// whose sample map chooses the playing sample and the one whose samples the
// next note plays.
void latch_instrument(Channel& channel, uint8_t index);

// The resets of an instrument number: the sample's volume and panning, the
// envelopes, the fade-out, the auto-vibrato, the key and the wave positions.
void instrument_reset(Channel& channel, const Sample& sample);
// The sample whose volume and panning an instrument number brings back:
// `selected` where a note starts (or nothing plays), else the sample the
// channel goes on playing, since a number without a note changes no sample.
const Sample& recalled_sample(const Channel& channel, const Sample& selected);
// Clears the tremolo and vibrato positions unless their wave control keeps
// the position across notes; shared by instrument_reset and the note delay.
void reset_wave_positions(Channel& channel);

}  // namespace tolka
