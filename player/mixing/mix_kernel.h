// The per-frame work of the mixer for one segment of one voice: interpolate,
// apply both gains, add into the MixBuffer, advance. The scalar form is the
// reference; the vector forms produce the same sums bit for bit.
#pragma once

#include <cstdint>

namespace tolka {

// One segment of one voice, updated in place: after n frames the position
// has moved by n steps and each gain by n increments.
struct MixRun {
    const int16_t* data;
    uint64_t position;  // 32.32, integer part taken as signed
    uint64_t delta;     // the step, negated when moving backward
    int32_t gain_left;
    int32_t gain_right;
    int32_t inc_left;
    int32_t inc_right;
};

using MixKernel = void (*)(int32_t* mix, MixRun& run, uint32_t frames);

// t / 128 rounded towards zero for negative t (the +1 undoes the floor of
// the first shift), towards minus infinity otherwise.
inline int32_t apply_gain(int32_t value, int32_t gain) {
    const int64_t t = static_cast<int64_t>(value) * gain;
    return static_cast<int32_t>(((t >> 6) + (t < 0 ? 1 : 0)) >> 1);
}

inline void add_wrapping(int32_t& sum, int32_t amount) {
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(amount));
}

// The reference: one frame at a time, with 64-bit products.
inline void mix_frames_scalar(int32_t* mix, MixRun& run, uint32_t frames) {
    const int16_t* data = run.data;
    uint64_t position = run.position;
    int32_t gain_left = run.gain_left;
    int32_t gain_right = run.gain_right;
    for (uint32_t i = 0; i < frames; ++i) {
        const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(position >> 32));
        const uint32_t frac = static_cast<uint32_t>(position);
        const int32_t s0 = data[index];
        const int32_t s1 = data[index + 1];
        // The interpolated frame in units of 1/64.
        const int32_t value =
            64 * s0 + static_cast<int32_t>((static_cast<int64_t>(s1 - s0) * (frac >> 1)) >> 25);
        add_wrapping(mix[0], apply_gain(value, gain_left));
        add_wrapping(mix[1], apply_gain(value, gain_right));
        gain_left += run.inc_left;
        gain_right += run.inc_right;
        position += run.delta;
        mix += 2;
    }
    run.gain_left = gain_left;
    run.gain_right = gain_right;
    run.position = position;
}

// The vector forms, null where the build or the processor has none. They
// hand a segment whose gains leave the 16-bit range to the scalar form.
MixKernel sse2_mix_kernel();
MixKernel avx2_mix_kernel();

// The fastest form this processor runs, chosen once.
MixKernel best_mix_kernel();

}  // namespace tolka
