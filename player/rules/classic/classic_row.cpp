// A channel's row and ticks in the classic rule set: the note, the
// instrument, the volume column, the envelopes and the effect, in that order.
#include <algorithm>
#include <cstdint>

#include "player/effects/effects.h"
#include "player/modulation/modulation.h"
#include "player/rules/classic/classic.h"
#include "player/sequencing/sequencer.h"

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

void step_envelopes(Channel& channel, const Instrument& instrument) {
    step_enabled_envelopes(channel, instrument);
    if (!(instrument.volume_type & ENVELOPE_ON) && channel.envelopes.key_off) {
        channel.envelopes.volume.value = 0;  // released without an envelope: cut at once
    }
}

void start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                const Sample& sample, bool tone_portamento) {
    const int32_t n = cell.note - 1 + sample.relative_note;
    channel.note.effective = static_cast<uint8_t>(n);
    channel.pitch.note_period = note_period(state, n, sample);
    // A tone portamento slides toward the new note instead of starting it.
    if (!tone_portamento) channel.pitch.period = channel.pitch.note_period;
    channel.flags |= UPDATE_TRIGGER;
}

}  // namespace

void classic_channel_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                         bool& jump_in_row) {
    const bool tone_portamento =
        cell.effect == EFFECT_TONE_PORTAMENTO || cell.effect == EFFECT_TONE_PORTAMENTO_VOLSLIDE;
    if (!tone_portamento) {
        if (cell.instrument >= 1 && cell.instrument <= 128)
            channel.note.instrument = cell.instrument - 1;
        if (is_note(cell.note)) channel.note.index = cell.note - 1;
    }
    const Instrument& instrument = channel_instrument(state, channel);
    Sample& sample = channel_sample(state, channel, instrument);
    RowContext context{channel.pitch.period, channel.volume.value, channel.panning.value,
                       &jump_in_row};

    // Where a tremolo row ends, the volume stays where the tremolo left it.
    if (cell.effect != EFFECT_TREMOLO && channel.last_effect == EFFECT_TREMOLO) {
        channel.volume.value = saturating_add(channel.volume.value, channel.volume.offset);
    }
    channel.last_effect = cell.effect;
    channel.volume.offset = 0;
    channel.pitch.offset = 0;
    channel.flags = UPDATE_PITCH | UPDATE_VOLUME;

    if (is_note(cell.note)) start_note(state, channel, cell, sample, tone_portamento);
    if (cell.instrument != 0) instrument_reset(channel, recalled_sample(channel, sample));
    volume_column_row(state, channel, cell.volume);
    if (cell.note > LAST_NOTE || cell.effect == EFFECT_KEY_OFF) channel.envelopes.key_off = 1;
    step_envelopes(channel, instrument);
    fadeout_step(channel, instrument);
    dispatch_row_effect(*state.rules->effects->row, state, channel, cell, instrument, sample,
                        context);
    update_voice(state, channel, sample, instrument);
}

void classic_channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell) {
    const Instrument& instrument = channel_instrument(state, channel);
    const Sample& sample = channel_sample(state, channel, instrument);
    channel.volume.offset = 0;
    channel.pitch.offset = 0;
    channel.flags = 0;
    step_enabled_envelopes(channel, instrument);
    if (channel.envelopes.key_off) {
        fadeout_step(channel, instrument);
        channel.flags |= UPDATE_VOLUME;
    }
    volume_column_tick(state, channel, cell.volume);
    dispatch_tick_effect(*state.rules->effects->tick, state, channel, cell, sample, instrument);
    update_voice(state, channel, sample, instrument);
}

}  // namespace tolka
