// mix_voices: adds every playing Voice into the MixBuffer, in segments that
// run up to the next event (sample boundary, change of a volume ramp's
// increments, end of the stretch) without tests in the per-frame loop.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "player/mix_kernel.h"
#include "player/modulation.h"
#include "player/renderer.h"
#include "player/voice_position.h"

namespace tolka {

namespace {

// A step whose shifted value is 0 would divide by zero; it becomes the step
// of a playback rate of about 40 Hz.
constexpr uint32_t GUARD_STEP_FRAC = 0x369D00;
constexpr uint32_t GUARD_SHIFTED_STEP = 0x1B4E8;
constexpr uint16_t RAMP_LENGTH = 128;
// The tracker's mixer moves to a volume or panning that is set, and starts
// and ends notes, in 5 ms; every other change it spreads over the tick.
constexpr uint32_t QUICK_RAMP_FRAMES = OUTPUT_RATE / 200;
constexpr int32_t LONGEST_RAMP_FRAMES = UINT16_MAX;  // ramp_frames' range

// The described ramp: 128 frames, each gain moving by a floored 128th of
// the distance.
void start_described_ramp(const PlayerState&, Voice& voice) {
    voice.ramp_inc_right = static_cast<int32_t>(
        (128 * static_cast<int64_t>(voice.target_right) - voice.current_right) >> 7);
    voice.ramp_inc_left = static_cast<int32_t>(
        (128 * static_cast<int64_t>(voice.target_left) - voice.current_left) >> 7);
    voice.ramp_extra_left = voice.ramp_extra_right = 0;
    voice.ramp_frames = (voice.ramp_inc_left != 0 || voice.ramp_inc_right != 0) ? RAMP_LENGTH : 0;
}

// Spreads `distance` over `frames` whole steps: the first `extra` frames
// move one unit further than the rest, so that the gain lands on its target.
void split_distance(int64_t distance, uint32_t frames, int32_t& increment, uint16_t& extra) {
    const int64_t even = distance / frames;
    const int64_t rest = distance - even * frames;  // the sign of distance, |rest| < frames
    increment = static_cast<int32_t>(even + (rest > 0) - (rest < 0));
    extra = static_cast<uint16_t>(std::llabs(rest));
}

// The tracker's ramp: linear, ending exactly on the targets, over 5 ms
// after a set or a note and over the tick's frames otherwise.
void start_tracker_ramp(const PlayerState& state, Voice& voice) {
    const uint32_t frames = voice.quick_ramp != 0
                                ? QUICK_RAMP_FRAMES
                                : static_cast<uint32_t>(std::clamp<int32_t>(
                                      state.samples_per_tick, 1, LONGEST_RAMP_FRAMES));
    const int64_t left = 128 * int64_t{voice.target_left} - voice.current_left;
    const int64_t right = 128 * int64_t{voice.target_right} - voice.current_right;
    split_distance(left, frames, voice.ramp_inc_left, voice.ramp_extra_left);
    split_distance(right, frames, voice.ramp_inc_right, voice.ramp_extra_right);
    voice.ramp_frames = static_cast<uint16_t>(left != 0 || right != 0 ? frames : 0);
}

using RampStart = void (*)(const PlayerState&, Voice&);
constexpr RampStart ramp_starts[PROFILE_COUNT] = {
    start_described_ramp,  // described
    start_tracker_ramp,    // tracker
};

void set_up_ramp(const PlayerState& state, Voice& voice) {
    const uint32_t key = (static_cast<uint32_t>(voice.target_left) << 16) |
                         static_cast<uint32_t>(voice.target_right);
    if (voice.ramp_frames != 0 && key == voice.ramp_key) return;
    voice.ramp_key = key;
    ramp_starts[static_cast<int>(state.profile)](state, voice);
}

// Frames until the ramp's increments next change (0: not ramping).
uint32_t frames_to_ramp_event(const Voice& voice) {
    uint32_t frames = voice.ramp_frames;
    if (voice.ramp_extra_left != 0) frames = std::min<uint32_t>(frames, voice.ramp_extra_left);
    if (voice.ramp_extra_right != 0) frames = std::min<uint32_t>(frames, voice.ramp_extra_right);
    return frames;
}

// Counts down a side's frames of one unit further; after them its gain
// moves by the even share.
void count_down_extra(uint16_t& extra, int32_t& increment, uint32_t frames) {
    if (extra == 0) return;
    extra = static_cast<uint16_t>(extra - frames);
    if (extra == 0) increment -= increment > 0 ? 1 : -1;
}

void advance_ramp(Voice& voice, uint32_t frames) {
    if (voice.ramp_frames == 0) return;
    voice.ramp_frames = static_cast<uint16_t>(voice.ramp_frames - frames);
    count_down_extra(voice.ramp_extra_left, voice.ramp_inc_left, frames);
    count_down_extra(voice.ramp_extra_right, voice.ramp_inc_right, frames);
    if (voice.ramp_frames == 0) voice.ramp_inc_left = voice.ramp_inc_right = 0;
}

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
