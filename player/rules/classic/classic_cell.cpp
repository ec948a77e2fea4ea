// How the classic rule set reads a cell: its hooks of the channel step
// (sequencing/channel_step.cpp). A tone portamento latches neither note nor
// instrument, and a key-off is taken after the instrument number's resets.
#include <algorithm>
#include <cstdint>

#include "player/effects/effects.h"
#include "player/modulation/modulation.h"
#include "player/rules/classic/classic.h"
#include "player/song/channel_lookup.h"

namespace tolka {

// A break or loop may name a row that this pattern does not have; such a row
// plays as row 0 and the row planning goes on from there.
void classic_bound_row(PlayerState& state, const Pattern& pattern) {
    if (state.row < 0 || state.row >= pattern.rows) state.row = 0;
}

namespace {

int32_t saturating_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

void classic_read_note(const PlayerState&, Channel& channel, const PatternCell& cell,
                       CellReading& reading) {
    reading.note = cell.note;
    reading.tone_portamento =
        cell.effect == EFFECT_TONE_PORTAMENTO || cell.effect == EFFECT_TONE_PORTAMENTO_VOLSLIDE;
    reading.plays_note = is_note(cell.note);
    reading.key_off = cell.note > LAST_NOTE || cell.effect == EFFECT_KEY_OFF;
    if (reading.tone_portamento) return;
    if (cell.instrument >= 1 && cell.instrument <= 128)
        latch_instrument(channel, cell.instrument - 1);
    if (is_note(cell.note)) channel.note.index = cell.note - 1;
}

void classic_carry_over(Channel& channel, const PatternCell& cell, const CellReading&) {
    // Where a tremolo row ends, the volume stays where the tremolo left it.
    if (cell.effect != EFFECT_TREMOLO && channel.last_effect == EFFECT_TREMOLO) {
        channel.volume.value = saturating_add(channel.volume.value, channel.volume.offset);
    }
    channel.volume.offset = 0;
    channel.pitch.offset = 0;
}

void classic_start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading, const Sample& sample) {
    if (!reading.plays_note) return;
    const int32_t n = cell.note - 1 + sample.relative_note;
    channel.note.effective = static_cast<uint8_t>(n);
    channel.pitch.note_period = note_period(state, n, sample);
    // A tone portamento slides toward the new note instead of starting it.
    if (!reading.tone_portamento) channel.pitch.period = channel.pitch.note_period;
    channel.flags |= UPDATE_TRIGGER;
}

void classic_take_instrument(Channel& channel, const PatternCell& cell, const CellReading& reading,
                             const Instrument& instrument, const Sample& sample) {
    if (cell.instrument != 0) instrument_reset(channel, recalled_sample(channel, sample));
    if (!reading.key_off) return;
    channel.envelopes.key_off = 1;
    // Released without a volume envelope: cut at once.
    if (!(instrument.volume_type & ENVELOPE_ON)) channel.envelopes.volume.value = 0;
}

void classic_column_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading&) {
    volume_column_row(state, channel, cell.volume);
}

void classic_step_envelopes(Channel& channel, const Instrument& instrument) {
    step_enabled_envelopes(channel, instrument);
    // A released note fades on every tick.
    if (channel.envelopes.key_off) channel.flags |= UPDATE_VOLUME;
}

}  // namespace tolka
