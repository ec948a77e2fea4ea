// Effects that start, cut or place a note: sample offset, retrigger, note
// cut, note delay and the volume envelope position.
#include <cstdint>

#include "player/effects/effect_handlers.h"
#include "player/modulation/modulation.h"
#include "player/song/channel_lookup.h"

namespace tolka {

namespace {

constexpr uint32_t OFFSET_UNIT_FRAMES = 256;
constexpr int32_t AUDIBLE_ENVELOPE_VALUE = 10;

// The delayed start of ED: an instrument reset that keeps the panning
// envelope value, lets the volume envelope value only say "audible" (64) or
// "silent" (0), and adds no request of its own beyond the note start's. A
// cell with an instrument takes the sample's panning (and asks for it to be
// heard), as any note with an instrument; without one the channel keeps its
// panning.
void start_delayed_note(Channel& channel, const Sample& sample, bool with_instrument) {
    const int32_t panning = with_instrument ? sample.panning : channel.panning.value;
    const int32_t pan_env_value = channel.envelopes.panning.value;
    const bool envelope_audible = channel.envelopes.volume.value >= AUDIBLE_ENVELOPE_VALUE;
    const uint8_t flags = channel.flags;
    instrument_reset(channel, sample);
    channel.panning.value = panning;
    channel.envelopes.panning.value = pan_env_value;
    channel.envelopes.volume.value = envelope_audible ? 64 : 0;
    channel.pitch.period = channel.pitch.note_period;
    channel.flags = flags | UPDATE_PITCH | UPDATE_VOLUME | UPDATE_TRIGGER;
    if (with_instrument) channel.flags |= UPDATE_PANNING;
}

}  // namespace

void row_sample_offset(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.param != 0) channel.memory.sample_offset = args.param * OFFSET_UNIT_FRAMES;
    Voice& voice = *channel.voice;
    if (channel.memory.sample_offset < loop_end(args.sample)) {
        voice.start_offset = static_cast<int32_t>(channel.memory.sample_offset);
        return;
    }
    // Past the end: the note is not started, and a voice that still plays
    // goes on from the start of its sample.
    channel.flags &= static_cast<uint8_t>(~UPDATE_TRIGGER);
    voice.position = 0;
    voice.position_frac = 0;
    voice.start_offset = 0;
}

void row_set_envelope_position(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (!(args.instrument.volume_type & ENVELOPE_ON)) return;
    set_envelope_position(channel, args.instrument, args.param);
}

void tick_retrigger(PlayerState& state, Channel& channel, uint8_t y) {
    if (y == 0 || state.tick % y != 0) return;
    channel.flags |= UPDATE_PITCH | UPDATE_VOLUME | UPDATE_TRIGGER;
}

void tick_note_cut(PlayerState& state, Channel& channel, uint8_t y) {
    if (state.tick != y) return;
    channel.volume.value = 0;
    channel.flags |= UPDATE_VOLUME;
}

void row_note_delay(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    // Nothing of the new row is heard before its delayed start; what the row
    // latched (note, instrument, last_note_period, resets) stays.
    channel.pitch.period = args.row.saved_period;
    channel.volume.value = args.row.saved_volume;
    channel.panning.value = args.row.saved_panning;
    channel.flags = 0;
}

void tick_note_delay(PlayerState& state, Channel& channel, uint8_t y, const PatternCell& cell,
                     const Sample& sample) {
    if (state.tick != y) {
        channel.flags = 0;
        return;
    }
    start_delayed_note(channel, sample, cell.instrument != 0);
    volume_column_row(state, channel, cell.volume);
}

}  // namespace tolka
