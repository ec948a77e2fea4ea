// What a voice does at the edges of its sample: the boundary it moves
// towards, the frames it may read, and the forward and ping-pong loops.
#include <cstdint>

#include "player/mixing/voice_position.h"

namespace tolka {

namespace {

constexpr WideInt FRAME = WideInt{1} << 32;

inline WideInt frames_to_fixed(int64_t frames) {
    return static_cast<WideInt>(frames) * FRAME;
}

inline void set_signed_position(Voice& voice, WideInt position) {
    set_voice_position(voice, static_cast<uint64_t>(position));
}

void wrap_forward(Voice& voice, const Sample& sample) {
    const int64_t loop_length = sample.loop_length;
    const int64_t loop_end = static_cast<int64_t>(sample.loop_start) + loop_length;
    int64_t position = voice.position;
    if (position <= loop_end) {
        position -= loop_length;
        if (position < 0) position = 0;
    } else {
        // An overshoot of several loop lengths lands at the same phase.
        position = sample.loop_start + (position - loop_end) % loop_length;
    }
    voice.position = static_cast<int32_t>(position);
}

// Mirrors the position about the boundary it has reached and flips the
// direction, repeating at the other boundary while the result lies outside
// the loop. At the loop end the image is taken 2^-32 short of the mirror, so
// that a voice reaching the end exactly turns at the last frame inside; at
// the loop start the mirror is exact, so a voice reaching the start exactly
// turns there. Whole double passes are removed first, which keeps the number
// of reflections at most three for any step.
void reflect(Voice& voice, const Sample& sample) {
    const WideInt start = frames_to_fixed(sample.loop_start);
    const WideInt end = start + frames_to_fixed(sample.loop_length);
    const WideInt period = 2 * (end - start);
    WideInt position = signed_voice_position(voice);
    if (voice.direction == 0 && position > end) {
        position = end + (position - end) % period;
    } else if (voice.direction != 0 && position < start) {
        position = start - (start - position) % period;
    }
    for (int reflections = 0; reflections < 4; ++reflections) {
        if (voice.direction == 0) {
            if (position < end) position = end;
            position = 2 * end - position - 1;
            voice.direction = 1;
            if (position >= start) break;
        } else {
            if (position > start) position = start;
            position = 2 * start - position;
            voice.direction = 0;
            if (position < end) break;
        }
    }
    if (position < start) position = start;
    if (position >= end) position = end - 1;
    set_signed_position(voice, position);
}

void end_voice(Voice& voice) {
    voice.sample = nullptr;
    voice.position = 0;
    voice.position_frac = 0;
}

}  // namespace

WideInt distance_to_boundary(const Voice& voice, const Sample& sample) {
    const WideInt position = signed_voice_position(voice);
    if (voice.direction == 0) {
        const uint32_t loop_end = sample.loop_start + sample.loop_length;
        const uint32_t boundary =
            loop_end > static_cast<uint32_t>(voice.position) ? loop_end : sample.length;
        return frames_to_fixed(boundary) - position;
    }
    return position - frames_to_fixed(sample.loop_start);
}

uint32_t readable_frames(const Voice& voice, const Sample& sample, uint32_t frames) {
    // Frames 0..length+1 may be read as s0; s1 then reads at most length+2,
    // the last of the guard frames behind every sample's data.
    const WideInt limit = frames_to_fixed(static_cast<int64_t>(sample.length) + 2);
    const WideInt first = signed_voice_position(voice);
    if (sample.data == nullptr || frames == 0 || first < 0 || first >= limit) return 0;
    const WideInt step = voice_step(voice);
    if (step == 0) return frames;  // the position never moves
    const WideInt travel = step * (frames - 1);
    if (voice.direction == 0) {
        if (first + travel < limit) return frames;
        return static_cast<uint32_t>((limit - first + step - 1) / step);
    }
    if (first - travel >= 0) return frames;
    return static_cast<uint32_t>(first / step + 1);
}

bool pass_boundary(Voice& voice, const Sample& sample) {
    // A loop of length 0 has nothing to repeat; it ends like a sample
    // without loop (and would otherwise divide by zero).
    if (sample.loop_length != 0) {
        if (sample.loop_type == LOOP_FORWARD) {
            wrap_forward(voice, sample);
            return true;
        }
        if (sample.loop_type == LOOP_PINGPONG) {
            reflect(voice, sample);
            return true;
        }
    }
    end_voice(voice);
    return false;
}

}  // namespace tolka
