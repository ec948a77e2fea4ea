// mix_voices: adds every playing Voice into the MixBuffer, in segments that
// run up to the next event (sample boundary, end of a volume ramp, end of the
// stretch) without tests in the per-frame loop.
#include <algorithm>
#include <cstdint>

#include "player/renderer.h"
#include "player/voice_position.h"

namespace tolka {

namespace {

// A step whose shifted value is 0 would divide by zero; it becomes the step
// of a playback rate of about 40 Hz.
constexpr uint32_t GUARD_STEP_FRAC = 0x369D00;
constexpr uint32_t GUARD_SHIFTED_STEP = 0x1B4E8;
constexpr uint16_t RAMP_LENGTH = 128;

// One gain multiply: t / 128 rounded towards zero for negative t (the +1
// undoes the floor of the first shift), towards minus infinity otherwise.
inline int32_t apply_gain(int32_t value, int32_t gain) {
    const int64_t t = static_cast<int64_t>(value) * gain;
    return static_cast<int32_t>(((t >> 6) + (t < 0 ? 1 : 0)) >> 1);
}

inline void add_wrapping(int32_t& sum, int32_t amount) {
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(amount));
}

void set_up_ramp(Voice& voice) {
    const uint32_t key = (static_cast<uint32_t>(voice.target_left) << 16) |
                         static_cast<uint32_t>(voice.target_right);
    if (voice.ramp_frames != 0 && key == voice.ramp_key) return;
    voice.ramp_key = key;
    voice.ramp_inc_right = static_cast<int32_t>(
        (128 * static_cast<int64_t>(voice.target_right) - voice.current_right) >> 7);
    voice.ramp_inc_left = static_cast<int32_t>(
        (128 * static_cast<int64_t>(voice.target_left) - voice.current_left) >> 7);
    voice.ramp_frames = (voice.ramp_inc_left != 0 || voice.ramp_inc_right != 0) ? RAMP_LENGTH : 0;
}

// The per-frame loop: interpolate, apply both gains, advance.
void mix_segment(int32_t* mix, Voice& voice, uint32_t frames) {
    const int16_t* data = voice.sample->data;
    const uint64_t step = voice_step(voice);
    const uint64_t delta = voice.direction == 0 ? step : 0 - step;
    uint64_t position = voice_position(voice);
    int32_t gain_left = voice.current_left;
    int32_t gain_right = voice.current_right;
    const int32_t inc_left = voice.ramp_inc_left;
    const int32_t inc_right = voice.ramp_inc_right;
    for (uint32_t i = 0; i < frames; ++i) {
        const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(position >> 32));
        const uint32_t frac = static_cast<uint32_t>(position);
        const int32_t s0 = data[index];
        const int32_t s1 = data[index + 1];
        const int32_t value =
            64 * s0 + static_cast<int32_t>((static_cast<int64_t>(s1 - s0) * (frac >> 1)) >> 25);
        add_wrapping(mix[0], apply_gain(value, gain_left));
        add_wrapping(mix[1], apply_gain(value, gain_right));
        gain_left += inc_left;
        gain_right += inc_right;
        position += delta;
        mix += 2;
    }
    voice.current_left = gain_left;
    voice.current_right = gain_right;
    set_voice_position(voice, position);
}

// Frames to the boundary from the shifted distance and step: one division
// with a 64-bit quotient, so a quotient beyond 32 bits (millions of frames at
// a few tens of hertz) simply exceeds the frames left and cannot fail.
uint64_t frames_to_boundary(__int128 distance, uint64_t shifted_step) {
    const uint64_t shifted_distance = static_cast<uint64_t>(distance >> 5);
    const uint64_t quotient = shifted_distance / shifted_step;
    return quotient + (shifted_distance % shifted_step != 0 ? 1 : 0);
}

// The step is divided in full: cut to 32 bits, the shifted step of 128 frames
// or more per output frame would be wrong and the voice would run past its
// boundary without noticing.
uint64_t shifted_step_with_guard(Voice& voice) {
    const uint64_t shifted = voice_step(voice) >> 5;
    if (shifted != 0) return shifted;
    voice.step_frac = GUARD_STEP_FRAC;
    return GUARD_SHIFTED_STEP;
}

// Mixes one voice for `frames` frames from `mix` on.
void mix_voice(int32_t* mix, Voice& voice, uint32_t frames) {
    uint32_t remaining = frames;
    while (voice.sample != nullptr) {
        const Sample& sample = *voice.sample;
        const __int128 distance = distance_to_boundary(voice, sample);
        if (distance < 0) return;  // beyond the boundary: silent until repositioned
        const uint64_t shifted_step = shifted_step_with_guard(voice);
        const uint64_t to_boundary = frames_to_boundary(distance, shifted_step);
        if (to_boundary != 0) {
            uint32_t segment =
                to_boundary < remaining ? static_cast<uint32_t>(to_boundary) : remaining;
            const bool boundary_beyond_call = to_boundary > remaining;
            set_up_ramp(voice);
            const bool cut_by_ramp = voice.ramp_frames != 0 && segment > voice.ramp_frames;
            if (cut_by_ramp) segment = voice.ramp_frames;
            const uint32_t readable = readable_frames(voice, sample, segment);
            if (readable == 0) return;
            const bool cut_by_data_end = readable < segment;
            if (cut_by_data_end) segment = readable;

            mix_segment(mix, voice, segment);
            mix += 2 * segment;
            remaining -= segment;
            if (voice.ramp_frames != 0) {
                voice.ramp_frames = static_cast<uint16_t>(voice.ramp_frames - segment);
                if (voice.ramp_frames == 0) voice.ramp_inc_left = voice.ramp_inc_right = 0;
            }
            if (!cut_by_data_end) {
                if (cut_by_ramp) {
                    if (remaining == 0) return;
                    continue;
                }
                if (boundary_beyond_call) return;
            }
        }
        if (!pass_boundary(voice, sample)) return;
        if (remaining == 0) return;
    }
}

}  // namespace

void mix_voices(PlayerState& state, int32_t first_frame, int32_t frame_count) {
    // Frames outside the MixBuffer are never written, whatever the caller asks.
    if (first_frame < 0 || first_frame >= BLOCK_FRAMES || state.voices == nullptr) return;
    frame_count = std::min(frame_count, BLOCK_FRAMES - first_frame);
    if (frame_count <= 0) return;
    int32_t* mix = state.mix_buffer + 2 * first_frame;
    const uint32_t voice_count = 2 * state.song.channel_count;
    for (uint32_t i = 0; i < voice_count; ++i) {
        if (state.voices[i].sample != nullptr) {
            mix_voice(mix, state.voices[i], static_cast<uint32_t>(frame_count));
        }
    }
}

}  // namespace tolka
