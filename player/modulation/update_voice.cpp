// The last step of every tick for every channel: auto-vibrato, then the
// channel's trigger, volume, panning and pitch written into its Voice.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "player/modulation/modulation.h"

namespace tolka {

namespace {

constexpr int64_t FULL_VOLUME_PRODUCT = 255 * 64 * 64;
// Beyond this a factor of the volume product cannot change its clamped
// result, so each factor is held within it and the product stays in 64 bits.
constexpr int64_t FACTOR_LIMIT = int64_t{1} << 21;

int32_t right_gain(int32_t volume, int32_t panning) {
    return static_cast<int32_t>(int64_t{volume} * panning / 255);
}

int32_t left_gain(int32_t volume, int32_t panning) {
    return static_cast<int32_t>(int64_t{volume} * (255 - panning) / 255);
}

// The described pan law: the gains fall linearly toward the far side.
void linear_pan_law(Voice& voice) {
    voice.target_right = right_gain(voice.volume, voice.panning);
    voice.target_left = left_gain(voice.volume, voice.panning);
}

// The tracker's pan law: each side's gain is the square root of its share,
// sqrt(panning / 256) and sqrt((256 - panning) / 256), in 16.16 steps.
struct SquareRootTable {
    uint32_t gain[257];
    SquareRootTable() {
        for (int n = 0; n <= 256; ++n) {
            gain[n] = static_cast<uint32_t>(std::lround(65536.0 * std::sqrt(n / 256.0)));
        }
    }
};

void square_root_pan_law(Voice& voice) {
    static const SquareRootTable table;
    const int32_t panning = std::clamp(voice.panning, 0, 255);
    voice.target_right = static_cast<int32_t>((int64_t{voice.volume} * table.gain[panning]) >> 16);
    voice.target_left =
        static_cast<int32_t>((int64_t{voice.volume} * table.gain[256 - panning]) >> 16);
}

using PanLaw = void (*)(Voice&);
constexpr PanLaw pan_laws[PROFILE_COUNT] = {
    linear_pan_law,       // described
    square_root_pan_law,  // tracker
};

void set_gains(const PlayerState& state, Voice& voice) {
    pan_laws[static_cast<int>(state.profile)](voice);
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
    const int64_t channel_volume =
        std::clamp(int64_t{channel.volume} + channel.volume_offset, -FACTOR_LIMIT, FACTOR_LIMIT);
    const int64_t global_volume =
        std::clamp(int64_t{state.global_volume}, -FACTOR_LIMIT, FACTOR_LIMIT);
    const int64_t loudness =
        std::clamp(channel_volume * 255 * global_volume, int64_t{0}, FULL_VOLUME_PRODUCT);
    const uint32_t enveloped =
        static_cast<uint32_t>(loudness) * bounded_envelope(channel.vol_env_value);
    const uint64_t faded = uint64_t{enveloped} * static_cast<uint32_t>(channel.fadeout_volume);
    Voice& voice = *channel.voice;
    voice.volume = static_cast<int32_t>(faded >> 35);
    set_gains(state, voice);
}

void update_panning(const PlayerState& state, Channel& channel) {
    const int64_t panning = channel.panning;
    // The envelope swings the panning most at the centre and not at all at
    // the edges.
    const int64_t swing = (128 - std::llabs(panning - 128)) >> 5;
    const int64_t moved = panning + (int64_t{channel.pan_env_value} - 32) * swing;
    Voice& voice = *channel.voice;
    voice.panning = static_cast<int32_t>(std::clamp<int64_t>(moved, 0, 255));
    set_gains(state, voice);
}

using PeriodFrequency = uint32_t (*)(const PlayerState&, int32_t, int32_t);
constexpr PeriodFrequency period_frequencies[PROFILE_COUNT] = {
    period_frequency,          // described
    tracker_period_frequency,  // tracker
};

void update_pitch(const PlayerState& state, Channel& channel) {
    const uint32_t frequency = period_frequencies[static_cast<int>(state.profile)](
        state, channel.period, channel.period_offset);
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
