// mix_voices: adds every playing Voice into the MixBuffer, in segments that
// run up to the next event (sample boundary, change of a volume ramp's
// increments, end of the stretch) without tests in the per-frame loop.
#include <algorithm>
#include <cstdint>

#include "player/mixing/mix_kernel.h"
#include "player/mixing/renderer.h"
#include "player/mixing/voice_position.h"
#include "player/mixing/volume_ramp.h"

namespace tolka {

namespace {

// A step whose shifted value is 0 would divide by zero; it becomes the step
// of a playback rate of about 40 Hz.
constexpr uint32_t GUARD_STEP_FRAC = 0x369D00;
constexpr uint32_t GUARD_SHIFTED_STEP = 0x1B4E8;

// A voice at gain 0 on both sides, not ramping, adds only zeros.
bool is_silent(const MixRun& run) {
    return (run.gain_left | run.gain_right | run.inc_left | run.inc_right) == 0;
}

// One segment: the kernel does the frames; a silent voice (the faded-out
// old voice of a pair, say) only moves on.
void mix_segment(int32_t* mix, Voice& voice, uint32_t frames, MixKernel kernel) {
    const uint64_t step = voice_step(voice);
    MixRun run{voice.sample->data,  voice_position(voice), voice.direction == 0 ? step : 0 - step,
               voice.current_left,  voice.current_right,   voice.ramp_inc_left,
               voice.ramp_inc_right};
    if (is_silent(run)) {
        run.position += run.delta * frames;
    } else {
        kernel(mix, run, frames);
    }
    voice.current_left = run.gain_left;
    voice.current_right = run.gain_right;
    set_voice_position(voice, run.position);
}

// Frames to the boundary from the shifted distance and step: one division
// with a 64-bit quotient, so a quotient beyond 32 bits (millions of frames at
// a few tens of hertz) simply exceeds the frames left and cannot fail.
uint64_t frames_to_boundary(WideInt distance, uint64_t shifted_step) {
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
void mix_voice(const PlayerState& state, int32_t* mix, Voice& voice, uint32_t frames,
               MixKernel kernel) {
    uint32_t remaining = frames;
    while (voice.sample != nullptr) {
        const Sample& sample = *voice.sample;
        const WideInt distance = distance_to_boundary(voice, sample);
        if (distance < 0) return;  // beyond the boundary: silent until repositioned
        const uint64_t shifted_step = shifted_step_with_guard(voice);
        const uint64_t to_boundary = frames_to_boundary(distance, shifted_step);
        if (to_boundary != 0) {
            uint32_t segment =
                to_boundary < remaining ? static_cast<uint32_t>(to_boundary) : remaining;
            const bool boundary_beyond_call = to_boundary > remaining;
            set_up_ramp(state, voice);
            const uint32_t to_ramp_event = frames_to_ramp_event(voice);
            const bool cut_by_ramp = to_ramp_event != 0 && segment > to_ramp_event;
            if (cut_by_ramp) segment = to_ramp_event;
            const uint32_t readable = readable_frames(voice, sample, segment);
            if (readable == 0) return;
            const bool cut_by_data_end = readable < segment;
            if (cut_by_data_end) segment = readable;

            mix_segment(mix, voice, segment, kernel);
            mix += 2 * segment;
            remaining -= segment;
            advance_ramp(voice, segment);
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
    mix_voices_with(state, first_frame, frame_count, best_mix_kernel());
}

void mix_voices_with(PlayerState& state, int32_t first_frame, int32_t frame_count,
                     MixKernel kernel) {
    // Frames outside the MixBuffer are never written, whatever the caller asks.
    if (first_frame < 0 || first_frame >= BLOCK_FRAMES || state.voices == nullptr) return;
    frame_count = std::min(frame_count, BLOCK_FRAMES - first_frame);
    if (frame_count <= 0) return;
    int32_t* mix = state.mix_buffer + 2 * first_frame;
    const uint32_t voice_count = 2 * state.song.channel_count;
    for (uint32_t i = 0; i < voice_count; ++i) {
        if (state.voices[i].sample != nullptr) {
            mix_voice(state, mix, state.voices[i], static_cast<uint32_t>(frame_count), kernel);
        }
    }
}

}  // namespace tolka
