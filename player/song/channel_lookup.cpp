// What a channel's latched instrument and note select, and the resets of a
// new instrument.
#include "player/song/channel_lookup.h"

namespace tolka {

const Instrument& instrument_at(const PlayerState& state, uint8_t index) {
    // A song without instruments, or an index the loader did not fill, plays
    // as an instrument without samples.
    if (state.song.instruments == nullptr || index >= state.song.instrument_count) {
        return empty_instrument;
    }
    return state.song.instruments[index];
}

const Instrument& channel_instrument(const PlayerState& state, const Channel& channel) {
    return instrument_at(state, channel.note.instrument);
}

Sample& channel_sample(const PlayerState&, const Channel& channel, const Instrument& instrument) {
    if (channel.note.index >= sizeof instrument.sample_map) return empty_sample;
    const uint8_t slot = instrument.sample_map[channel.note.index];
    if (slot >= MAX_SAMPLES_PER_INSTRUMENT || instrument.samples[slot] == nullptr) {
        return empty_sample;
    }
    return *instrument.samples[slot];
}

Sample& playing_sample(const PlayerState& state, const Channel& channel) {
    return channel_sample(state, channel, instrument_at(state, channel.note.sample_instrument));
}

void latch_instrument(Channel& channel, uint8_t index) {
    channel.note.instrument = index;
    channel.note.sample_instrument = index;
    channel.note.next_sample_instrument = index;
}

void reset_wave_positions(Channel& channel) {
    const uint8_t tremolo_control = channel.waves.control >> 4;
    const uint8_t vibrato_control = channel.waves.control & 0x0F;
    // Controls 4..7 keep the position across notes.
    if (tremolo_control < 4 || tremolo_control > 7) channel.waves.tremolo_pos = 0;
    if ((vibrato_control & 0x0C) == 0) channel.waves.vibrato_pos = 0;
}

const Sample& recalled_sample(const Channel& channel, const Sample& selected) {
    const Sample* playing = channel.voice->sample;
    if ((channel.flags & UPDATE_TRIGGER) || playing == nullptr) return selected;
    return *playing;
}

void instrument_reset(Channel& channel, const Sample& sample) {
    channel.volume.value = sample.volume;
    channel.panning.value = sample.panning;
    channel.envelopes.volume.value = 64;
    channel.envelopes.panning.value = 32;
    channel.volume.fadeout = 65536;
    channel.envelopes.volume.tick = 0;
    channel.envelopes.volume.point = 0;
    channel.envelopes.volume.slope = 0;
    channel.envelopes.panning.tick = 0;
    channel.envelopes.panning.point = 0;
    channel.envelopes.panning.slope = 0;
    channel.envelopes.autovib_sweep = 0;
    channel.envelopes.autovib_pos = 0;
    channel.envelopes.key_off = 0;
    channel.envelopes.volume.done = 0;
    channel.envelopes.panning.done = 0;
    reset_wave_positions(channel);
    channel.flags |= UPDATE_VOLUME | UPDATE_PANNING;
}

}  // namespace tolka
