// The sequencer: walks the order list and the rows, one tick at a time.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

// Planned in next_order when a no-loop song has run off its last order: the
// last row still plays all its ticks, and the song ends at the tick 0 that
// would follow. A player_set_order in the meantime replaces it and the song
// goes on.
constexpr int32_t SONG_END_PLANNED = -2;

// Frames per tick for a BPM: 120000 / bpm, 120000 for bpm 0.
void set_tempo(PlayerState& state, int32_t bpm);

// Runs one tick. False when a no-loop song has played the last row of its
// last order to its last tick: the song-end hook has been called and there
// is no tick to mix.
bool sequencer_step(PlayerState& state);
// Tick 0 of the current row. A row at or beyond the pattern's row count is
// played as row 0 (state.row is set to 0); the tracker profile plays it as
// an empty row instead. Gives back the pattern used.
const Pattern* process_row(PlayerState& state);
void process_tick(PlayerState& state);
void instrument_reset(Channel& channel, const Sample& sample);
// The sample whose volume and panning an instrument number brings back:
// `selected` where a note starts (or nothing plays), else the sample the
// channel goes on playing, since a number without a note changes no sample.
const Sample& recalled_sample(const Channel& channel, const Sample& selected);

// Clears tremolo_pos and vibrato_pos unless their wave control keeps the
// position across notes; shared by instrument_reset and the note delay.
void reset_wave_positions(Channel& channel);

// The instrument record and sample that a channel's latched instrument and
// note select (the shared empty instrument and empty_sample where none).
// The sample is writable because effect E5 changes its finetune.
const Instrument& channel_instrument(const PlayerState& state, const Channel& channel);
// The instrument of a 0-based index (the empty instrument where there is none).
const Instrument& instrument_at(const PlayerState& state, uint8_t index);
Sample& channel_sample(const PlayerState& state, const Channel& channel,
                       const Instrument& instrument);

}  // namespace tolka
