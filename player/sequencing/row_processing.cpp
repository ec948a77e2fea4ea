// Tick 0 of a row (notes, instruments, key-offs, effects) and the later ticks
// of the same row (running effects only), for every channel.
#include <algorithm>
#include <cstdint>

#include "player/effects/effects.h"
#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"
#include "player/sequencing/sequencer.h"

namespace tolka {

namespace {

const Pattern& current_pattern(const PlayerState& state) {
    return state.song.pattern_table[state.song.order_table[state.order]];
}

// A break or loop may name a row that this pattern does not have; such a row
// plays as row 0 and the row planning goes on from there.
void bound_row(PlayerState& state, const Pattern& pattern) {
    if (state.row < 0 || state.row >= pattern.rows) state.row = 0;
}

using RowBound = void (*)(PlayerState&, const Pattern&);

// What a row that the pattern does not have plays as, per playback profile.
constexpr RowBound row_bounds[PROFILE_COUNT] = {
    bound_row,          // described: row 0
    tracker_bound_row,  // tracker: an empty row, then the next pattern
};

// The cells of a row past the pattern's end (tracker profile).
constexpr PatternCell EMPTY_ROW[MAX_CHANNELS] = {};

// The cells of the current row, or null when nothing of the row is to be
// processed (a pattern without cells, a song without channels).
const PatternCell* row_cells(const PlayerState& state, const Pattern& pattern) {
    if (pattern.cells == nullptr || state.song.channel_count == 0) return nullptr;
    if (state.row >= pattern.rows) return EMPTY_ROW;
    const int32_t row = std::max(state.row, 0);
    return pattern.cells + static_cast<size_t>(row) * state.song.channel_count;
}

int32_t saturating_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

void step_envelopes(Channel& channel, const Instrument& instrument) {
    step_enabled_envelopes(channel, instrument);
    if (!(instrument.volume_type & ENVELOPE_ON) && channel.key_off) {
        channel.vol_env_value = 0;  // released without an envelope: cut at once
    }
}

void start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                const Sample& sample, bool tone_portamento) {
    const int32_t n = cell.note - 1 + sample.relative_note;
    channel.effective_note = static_cast<uint8_t>(n);
    channel.last_note_period = note_period(state, n, sample);
    // A tone portamento slides toward the new note instead of starting it.
    if (!tone_portamento) channel.period = channel.last_note_period;
    channel.flags |= UPDATE_TRIGGER;
}

void process_channel_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                         bool& jump_in_row) {
    const bool tone_portamento =
        cell.effect == EFFECT_TONE_PORTAMENTO || cell.effect == EFFECT_TONE_PORTAMENTO_VOLSLIDE;
    if (!tone_portamento) {
        if (cell.instrument >= 1 && cell.instrument <= 128)
            channel.instrument = cell.instrument - 1;
        if (is_note(cell.note)) channel.note = cell.note - 1;
    }
    const Instrument& instrument = channel_instrument(state, channel);
    Sample& sample = channel_sample(state, channel, instrument);
    RowContext context{channel.period, channel.volume, channel.panning, &jump_in_row};

    // Where a tremolo row ends, the volume stays where the tremolo left it.
    if (cell.effect != EFFECT_TREMOLO && channel.last_effect == EFFECT_TREMOLO) {
        channel.volume = saturating_add(channel.volume, channel.volume_offset);
    }
    channel.last_effect = cell.effect;
    channel.volume_offset = 0;
    channel.period_offset = 0;
    channel.flags = UPDATE_PITCH | UPDATE_VOLUME;

    if (is_note(cell.note)) start_note(state, channel, cell, sample, tone_portamento);
    if (cell.instrument != 0) instrument_reset(channel, recalled_sample(channel, sample));
    volume_column_row(state, channel, cell.volume);
    if (cell.note > LAST_NOTE || cell.effect == EFFECT_KEY_OFF) channel.key_off = 1;
    step_envelopes(channel, instrument);
    fadeout_step(channel, instrument);
    dispatch_row_effect(row_effect_table, state, channel, cell, instrument, sample, context);
    update_voice(state, channel, sample, instrument);
}

void process_channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell) {
    const Instrument& instrument = channel_instrument(state, channel);
    const Sample& sample = channel_sample(state, channel, instrument);
    channel.volume_offset = 0;
    channel.period_offset = 0;
    channel.flags = 0;
    step_enabled_envelopes(channel, instrument);
    if (channel.key_off) {
        fadeout_step(channel, instrument);
        channel.flags |= UPDATE_VOLUME;
    }
    volume_column_tick(state, channel, cell.volume);
    dispatch_tick_effect(tick_effect_table, state, channel, cell, sample, instrument);
    update_voice(state, channel, sample, instrument);
}

using ChannelRowStep = void (*)(PlayerState&, Channel&, const PatternCell&, bool& jump_in_row);
using ChannelTickStep = void (*)(PlayerState&, Channel&, const PatternCell&);

// One row step and one tick step per playback profile.
constexpr ChannelRowStep channel_row_steps[PROFILE_COUNT] = {
    process_channel_row,  // described
    tracker_channel_row,  // tracker
};
constexpr ChannelTickStep channel_tick_steps[PROFILE_COUNT] = {
    process_channel_tick,  // described
    tracker_channel_tick,  // tracker
};

}  // namespace

const Pattern* process_row(PlayerState& state) {
    const Pattern& pattern = current_pattern(state);
    row_bounds[static_cast<int>(state.profile)](state, pattern);
    const PatternCell* cells = row_cells(state, pattern);
    if (cells == nullptr) return &pattern;
    bool jump_in_row = false;
    const ChannelRowStep row_step = channel_row_steps[static_cast<int>(state.profile)];
    for (uint32_t c = 0; c < state.song.channel_count; ++c) {
        row_step(state, state.channel_states[c], cells[c], jump_in_row);
    }
    return &pattern;
}

void process_tick(PlayerState& state) {
    const PatternCell* cells = row_cells(state, current_pattern(state));
    if (cells == nullptr) return;
    const ChannelTickStep tick_step = channel_tick_steps[static_cast<int>(state.profile)];
    for (uint32_t c = 0; c < state.song.channel_count; ++c) {
        tick_step(state, state.channel_states[c], cells[c]);
    }
}

}  // namespace tolka
