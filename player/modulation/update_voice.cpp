// The last step of every tick for every channel: auto-vibrato, then the
// channel's trigger, volume, panning and pitch written into its Voice.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "player/modulation/modulation.h"

namespace tolka {

namespace {

constexpr int64_t FULL_VOLUME_PRODUCT = 255 * 64 * 64;
// Beyond this a factor of the volume product cannot change its clamped
// result, so each factor is held within it and the product stays in 64 bits.
constexpr int64_t FACTOR_LIMIT = int64_t{1} << 21;

void set_gains(const PlayerState& state, Voice& voice) {
    state.rules->pan_law(voice);
}

Voice& other_voice_of_pair(PlayerState& state, const Voice& voice) {
    const std::ptrdiff_t index = &voice - state.voices;
    return state.voices[index ^ 1];
}

// A note start while the voice still plays moves the channel to the other
// voice of its pair and lets the old one fade out over the mixer's ramp, so
// the change of note does not click.
void trigger(PlayerState& state, Channel& channel, const Sample& sample) {
    Voice* voice = channel.voice;
    if (voice->sample != nullptr) {
        Voice& next = other_voice_of_pair(state, *voice);
        next.volume = voice->volume;
        next.panning = voice->panning;
        next.start_offset = voice->start_offset;
        next.target_right = voice->target_right;
        next.target_left = voice->target_left;
        next.position = voice->position;
        next.step_frac = voice->step_frac;
        next.step_int = voice->step_int;
        next.ramp_key = voice->ramp_key;
        next.ramp_inc_right = voice->ramp_inc_right;
        next.ramp_inc_left = voice->ramp_inc_left;
        voice->volume = 0;
        voice->target_right = 0;
        voice->target_left = 0;
        voice->quick_ramp = 1;
        voice = &next;
        channel.voice = voice;
    }
    voice->sample = &sample;
    voice->position_frac = 0;
    voice->current_right = 0;
    voice->current_left = 0;
    voice->ramp_frames = 0;
    voice->direction = 0;
    voice->position = voice->start_offset;
    voice->start_offset = 0;
}

// Envelope values above 64 count as 64, so that the product of the volume,
// the envelope and the fade-out stays within its 32-bit intermediate.
uint32_t bounded_envelope(int32_t value) {
    return static_cast<uint32_t>(std::clamp(value, 0, 64));
}

void update_volume(const PlayerState& state, Channel& channel) {
    const int64_t channel_volume = std::clamp(int64_t{channel.volume.value} + channel.volume.offset,
                                              -FACTOR_LIMIT, FACTOR_LIMIT);
    const int64_t global_volume =
        std::clamp(int64_t{state.global_volume}, -FACTOR_LIMIT, FACTOR_LIMIT);
    const int64_t loudness =
        std::clamp(channel_volume * 255 * global_volume, int64_t{0}, FULL_VOLUME_PRODUCT);
    const uint32_t enveloped =
        static_cast<uint32_t>(loudness) * bounded_envelope(channel.envelopes.volume.value);
    const uint64_t faded = uint64_t{enveloped} * static_cast<uint32_t>(channel.volume.fadeout);
    Voice& voice = *channel.voice;
    voice.volume = static_cast<int32_t>(faded >> 35);
    set_gains(state, voice);
}

void update_panning(const PlayerState& state, Channel& channel) {
    const int64_t panning = channel.panning.value;
    // The envelope swings the panning most at the centre and not at all at
    // the edges.
    const int64_t swing = (128 - std::llabs(panning - 128)) >> 5;
    const int64_t moved = panning + (int64_t{channel.envelopes.panning.value} - 32) * swing;
    Voice& voice = *channel.voice;
    voice.panning = static_cast<int32_t>(std::clamp<int64_t>(moved, 0, 255));
    set_gains(state, voice);
}

void update_pitch(const PlayerState& state, Channel& channel) {
    const uint32_t frequency =
        state.rules->period_frequency(state, channel.pitch.period, channel.pitch.offset);
    Voice& voice = *channel.voice;
    voice.step_int = frequency / OUTPUT_RATE;
    voice.step_frac =
        static_cast<uint32_t>((uint64_t{frequency % OUTPUT_RATE} << 32) / OUTPUT_RATE);
}

}  // namespace

void update_voice(PlayerState& state, Channel& channel, const Sample& sample,
                  const Instrument& instrument) {
    autovibrato_step(channel, instrument);
    if (channel.flags & UPDATE_TRIGGER) trigger(state, channel, sample);
    channel.voice->quick_ramp = (channel.flags & (UPDATE_TRIGGER | UPDATE_QUICK_RAMP)) != 0;
    if (channel.flags & UPDATE_VOLUME) update_volume(state, channel);
    if (channel.flags & UPDATE_PANNING) update_panning(state, channel);
    if (channel.flags & UPDATE_PITCH) update_pitch(state, channel);
}

}  // namespace tolka
