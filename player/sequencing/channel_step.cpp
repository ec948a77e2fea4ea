// The channel step: a cell's note, instrument, volume column, envelopes and
// effect, in one order for every rule set, with the rule set's hooks where
// the rule sets differ.
#include "player/sequencing/channel_step.h"

#include "player/effects/effects.h"
#include "player/modulation/modulation.h"
#include "player/song/channel_lookup.h"

namespace tolka {

namespace {

// The ticks a note delay holds the cell back (0: none).
uint8_t delay_ticks(const PatternCell& cell) {
    const bool delay = cell.effect == EFFECT_EXTENDED && (cell.param >> 4) == SUB_NOTE_DELAY;
    return delay ? cell.param & 0x0F : 0;
}

void step_envelopes_and_fadeout(const RuleSet& rules, Channel& channel,
                                const Instrument& instrument) {
    rules.step_envelopes(channel, instrument);
    fadeout_step(channel, instrument);
}

void finish_step(PlayerState& state, Channel& channel, const PatternCell& cell,
                 int32_t volume_before) {
    if (state.rules->finish_step != nullptr) {
        state.rules->finish_step(state, channel, cell, volume_before);
    }
}

// Reads a cell, on tick 0 or on a note delay's tick.
void read_cell(PlayerState& state, Channel& channel, const PatternCell& cell, bool delayed,
               bool& jump_in_row) {
    const RuleSet& rules = *state.rules;
    // The channel as the row found it, for a note delay that keeps it.
    RowContext context{channel.pitch.period, channel.volume.value, channel.panning.value,
                       &jump_in_row, cell.volume};
    CellReading reading{};
    reading.delayed = delayed;
    reading.effect_param = cell.param;
    reading.volume_before = channel.volume.value;
    rules.read_note(state, channel, cell, reading);
    const Instrument& instrument = channel_instrument(state, channel);
    Sample& sample = playing_sample(state, channel);

    rules.carry_over(channel, cell, reading);
    channel.flags = UPDATE_PITCH | UPDATE_VOLUME;
    rules.start_note(state, channel, cell, reading, sample);
    rules.take_instrument(channel, cell, reading, instrument, sample);
    rules.column_row(state, channel, cell, reading);
    step_envelopes_and_fadeout(rules, channel, instrument);
    PatternCell effect = cell;
    effect.param = reading.effect_param;
    dispatch_row_effect(*rules.effects->row, state, channel, effect, instrument, sample, context);
    channel.last_effect = cell.effect;
    finish_step(state, channel, cell, reading.volume_before);
    update_voice(state, channel, sample, instrument);
}

// A row whose cell waits for its delay: the channel plays on as it was.
void hold_row(PlayerState& state, Channel& channel) {
    const Instrument& instrument = channel_instrument(state, channel);
    const Sample& sample = playing_sample(state, channel);
    channel.volume.offset = 0;
    channel.pitch.offset = channel.waves.held_vibrato;
    channel.flags = UPDATE_PITCH;
    step_envelopes_and_fadeout(*state.rules, channel, instrument);
    update_voice(state, channel, sample, instrument);
}

}  // namespace

void channel_row(PlayerState& state, Channel& channel, const PatternCell& cell, bool& jump_in_row) {
    if (state.rules->delay_holds_cell && delay_ticks(cell) != 0) {
        hold_row(state, channel);
        return;
    }
    read_cell(state, channel, cell, false, jump_in_row);
}

void channel_tick(PlayerState& state, Channel& channel, const PatternCell& cell) {
    const RuleSet& rules = *state.rules;
    const uint8_t delay = rules.delay_holds_cell ? delay_ticks(cell) : 0;
    // The delay counts within each repetition of a delayed row.
    if (delay != 0 && state.speed > 0 && state.tick % state.speed == delay) {
        bool no_jump = false;
        read_cell(state, channel, cell, true, no_jump);
        return;
    }
    const Instrument& instrument = channel_instrument(state, channel);
    const Sample& sample = playing_sample(state, channel);
    const int32_t volume_before = channel.volume.value;
    channel.volume.offset = 0;
    // The column's held vibrato is heard until something resets it (it
    // stays 0 where the rule set holds none).
    channel.pitch.offset = channel.waves.held_vibrato;
    channel.flags = 0;
    if (cell.effect == EFFECT_KEY_OFF && rules.key_off_tick != nullptr) {
        rules.key_off_tick(state, channel, TickEffectArgs{0, 0, cell, sample, instrument});
    }
    step_envelopes_and_fadeout(rules, channel, instrument);
    rules.column_tick(state, channel, cell.volume);
    dispatch_tick_effect(*rules.effects->tick, state, channel, cell, sample, instrument);
    finish_step(state, channel, cell, volume_before);
    update_voice(state, channel, sample, instrument);
}

}  // namespace tolka
