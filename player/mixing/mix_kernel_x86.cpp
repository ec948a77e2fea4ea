// The vector forms of the per-frame mix for x86-64: SSE2 (always there) and
// AVX2 (used when the processor has it). Both compute exactly what
// mix_frames_scalar computes:
// - the interpolation's 64-bit product (s1 - s0) * (frac >> 1) is formed
//   whole, and only the bits that survive the shift by 25 are kept;
// - the gain product is split so that 16-bit multiplies suffice: with
//   value = 64 * whole + sixtyfourths, floor(value * gain / 64) equals
//   whole * gain + floor(sixtyfourths * gain / 64), both within 32 bits
//   while the gain fits 16 bits.
// Frames are read one pair (s0, s1) at a time with scalar loads.
#include <cstring>

#include "player/mixing/mix_kernel.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define TOLKA_MIX_X86 1
#endif

namespace tolka {

#ifdef TOLKA_MIX_X86
namespace {

bool fits_16_bits(int64_t gain) {
    return gain >= INT16_MIN && gain <= INT16_MAX;
}

// Gains change linearly, so the first and the last frame bound them.
bool gains_fit_16_bits(const MixRun& run, uint32_t frames) {
    const int64_t last = static_cast<int64_t>(frames) - 1;
    return fits_16_bits(run.gain_left) && fits_16_bits(run.gain_right) &&
           fits_16_bits(run.gain_left + last * run.inc_left) &&
           fits_16_bits(run.gain_right + last * run.inc_right);
}

// s0 in the low half, s1 in the high half (x86 is little-endian).
inline int32_t frame_pair(const int16_t* data, uint64_t position) {
    int32_t pair;
    std::memcpy(&pair, data + static_cast<int32_t>(static_cast<uint32_t>(position >> 32)),
                sizeof pair);
    return pair;
}

// Moves the run past the frames the vector loop did.
void advance_run(MixRun& run, uint32_t frames) {
    run.position += run.delta * frames;
    run.gain_left = static_cast<int32_t>(run.gain_left + int64_t{run.inc_left} * frames);
    run.gain_right = static_cast<int32_t>(run.gain_right + int64_t{run.inc_right} * frames);
}

// The set-up every vector form shares: whole groups of `group_frames` frames
// go to `mix_groups`, which leaves `run` as it found it; the run is then moved
// past them and the frames left over go to the scalar form. Gains that leave
// 16 bits anywhere in the segment send all of it to the scalar form.
template <uint32_t group_frames>
void mix_in_groups(int32_t* mix, MixRun& run, uint32_t frames,
                   void (*mix_groups)(int32_t* mix, const MixRun& run, uint32_t groups)) {
    if (!gains_fit_16_bits(run, frames)) return mix_frames_scalar(mix, run, frames);
    const uint32_t groups = frames / group_frames;
    mix_groups(mix, run, groups);
    advance_run(run, group_frames * groups);
    mix_frames_scalar(mix + 2 * group_frames * groups, run, frames % group_frames);
}

// Multipliers for _mm_madd_epi16 on a lane holding the pair (s0, s1):
// (64, 0) gives 64 * s0 and (-1, 1) gives s1 - s0.
constexpr int32_t TIMES_64_S0 = 64;
constexpr int32_t S1_MINUS_S0 = 0x0001FFFF;

// ---- SSE2: four frames per step ----

// The exact signed 64-bit products of the even lanes of a (signed) and
// h (0 <= h < 2^31). The unsigned multiply takes a negative a as a + 2^32,
// which adds h * 2^32; that is taken off the high half again.
inline __m128i mul_even_by_31_bits(__m128i a, __m128i h) {
    const __m128i product = _mm_mul_epu32(a, h);
    const __m128i excess = _mm_and_si128(_mm_srai_epi32(a, 31), h);
    return _mm_sub_epi64(product, _mm_slli_epi64(excess, 32));
}

// 64 * s0 + ((s1 - s0) * (frac >> 1)) >> 25 for four pairs and fractions.
inline __m128i interpolate_sse2(__m128i pairs, __m128i fracs) {
    const __m128i base = _mm_madd_epi16(pairs, _mm_set1_epi32(TIMES_64_S0));
    const __m128i diff = _mm_madd_epi16(pairs, _mm_set1_epi32(S1_MINUS_S0));
    const __m128i half = _mm_srli_epi32(fracs, 1);
    const __m128i even = mul_even_by_31_bits(diff, half);
    const __m128i odd = mul_even_by_31_bits(_mm_srli_epi64(diff, 32), _mm_srli_epi64(half, 32));
    // Bits 25..56 of each product: the low half of even >> 25, the high
    // half of odd << 7.
    const __m128i low_halves = _mm_set_epi32(0, -1, 0, -1);
    const __m128i shifted = _mm_or_si128(_mm_and_si128(low_halves, _mm_srli_epi64(even, 25)),
                                         _mm_andnot_si128(low_halves, _mm_slli_epi64(odd, 7)));
    return _mm_add_epi32(base, shifted);
}

// apply_gain for lanes of values (|value| <= 2^21) and 16-bit gains.
inline __m128i apply_gains_sse2(__m128i values, __m128i gains) {
    // value >> 6 in the high half of each lane, against the gain there.
    const __m128i whole = _mm_madd_epi16(_mm_slli_epi32(values, 10), _mm_slli_epi32(gains, 16));
    const __m128i sixty_fourths = _mm_madd_epi16(_mm_and_si128(values, _mm_set1_epi32(63)), gains);
    const __m128i t_shifted = _mm_add_epi32(whole, _mm_srai_epi32(sixty_fourths, 6));
    // t >> 6 is negative exactly when t is.
    return _mm_srai_epi32(_mm_add_epi32(t_shifted, _mm_srli_epi32(t_shifted, 31)), 1);
}

inline void add_to_mix_sse2(int32_t* mix, __m128i amounts) {
    auto* at = reinterpret_cast<__m128i*>(mix);
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), amounts));
}

void mix_groups_sse2(int32_t* mix, const MixRun& run, uint32_t groups) {
    const uint64_t delta = run.delta;
    const auto frac = static_cast<uint32_t>(run.position);
    const auto frac_step = static_cast<uint32_t>(delta);
    __m128i fracs = _mm_setr_epi32(
        static_cast<int32_t>(frac), static_cast<int32_t>(frac + frac_step),
        static_cast<int32_t>(frac + 2 * frac_step), static_cast<int32_t>(frac + 3 * frac_step));
    const __m128i fracs_advance = _mm_set1_epi32(static_cast<int32_t>(4 * frac_step));
    // Gains of frames 0, 1 (left, right, left, right) and of frames 2, 3.
    const __m128i incs = _mm_setr_epi32(run.inc_left, run.inc_right, run.inc_left, run.inc_right);
    __m128i gains_01 =
        _mm_add_epi32(_mm_setr_epi32(run.gain_left, run.gain_right, run.gain_left, run.gain_right),
                      _mm_unpacklo_epi64(_mm_setzero_si128(), incs));
    __m128i gains_23 = _mm_add_epi32(gains_01, _mm_add_epi32(incs, incs));
    const __m128i gains_advance = _mm_slli_epi32(incs, 2);

    uint64_t position = run.position;
    for (uint32_t group = 0; group < groups; ++group) {
        const int32_t p0 = frame_pair(run.data, position);
        const int32_t p1 = frame_pair(run.data, position + delta);
        const int32_t p2 = frame_pair(run.data, position + 2 * delta);
        const int32_t p3 = frame_pair(run.data, position + 3 * delta);
        position += 4 * delta;
        const __m128i values = interpolate_sse2(_mm_setr_epi32(p0, p1, p2, p3), fracs);
        add_to_mix_sse2(mix, apply_gains_sse2(_mm_unpacklo_epi32(values, values), gains_01));
        add_to_mix_sse2(mix + 4, apply_gains_sse2(_mm_unpackhi_epi32(values, values), gains_23));
        fracs = _mm_add_epi32(fracs, fracs_advance);
        gains_01 = _mm_add_epi32(gains_01, gains_advance);
        gains_23 = _mm_add_epi32(gains_23, gains_advance);
        mix += 8;
    }
}

void mix_frames_sse2(int32_t* mix, MixRun& run, uint32_t frames) {
    mix_in_groups<4>(mix, run, frames, mix_groups_sse2);
}

// ---- AVX2: eight frames per step ----
// The eight values sit in the lanes in frame order 0 1 4 5 | 2 3 6 7, so
// that duplicating them pair-wise within each 128-bit half gives frames
// 0..3 and 4..7 as (left, right) lanes in MixBuffer order.

#define TOLKA_AVX2 __attribute__((target("avx2")))

TOLKA_AVX2 inline __m256i interpolate_avx2(__m256i pairs, __m256i fracs) {
    const __m256i base = _mm256_madd_epi16(pairs, _mm256_set1_epi32(TIMES_64_S0));
    const __m256i diff = _mm256_madd_epi16(pairs, _mm256_set1_epi32(S1_MINUS_S0));
    const __m256i half = _mm256_srli_epi32(fracs, 1);
    const __m256i even = _mm256_mul_epi32(diff, half);
    const __m256i odd = _mm256_mul_epi32(_mm256_srli_epi64(diff, 32), _mm256_srli_epi64(half, 32));
    const __m256i shifted =
        _mm256_blend_epi32(_mm256_srli_epi64(even, 25), _mm256_slli_epi64(odd, 7), 0xAA);
    return _mm256_add_epi32(base, shifted);
}

TOLKA_AVX2 inline __m256i apply_gains_avx2(__m256i values, __m256i gains) {
    const __m256i whole =
        _mm256_madd_epi16(_mm256_slli_epi32(values, 10), _mm256_slli_epi32(gains, 16));
    const __m256i sixty_fourths =
        _mm256_madd_epi16(_mm256_and_si256(values, _mm256_set1_epi32(63)), gains);
    const __m256i t_shifted = _mm256_add_epi32(whole, _mm256_srai_epi32(sixty_fourths, 6));
    return _mm256_srai_epi32(_mm256_add_epi32(t_shifted, _mm256_srli_epi32(t_shifted, 31)), 1);
}

TOLKA_AVX2 inline void add_to_mix_avx2(int32_t* mix, __m256i amounts) {
    auto* at = reinterpret_cast<__m256i*>(mix);
    _mm256_storeu_si256(at, _mm256_add_epi32(_mm256_loadu_si256(at), amounts));
}

// Lanes k of a frame-ordered vector (frames 0..7 in lane order 0 1 4 5 2 3 6 7).
TOLKA_AVX2 inline __m256i in_lane_order(uint32_t first, uint32_t step) {
    const auto at = [&](uint32_t frame) { return static_cast<int32_t>(first + frame * step); };
    return _mm256_setr_epi32(at(0), at(1), at(4), at(5), at(2), at(3), at(6), at(7));
}

TOLKA_AVX2 void mix_groups_avx2(int32_t* mix, const MixRun& run, uint32_t groups) {
    const uint64_t delta = run.delta;
    __m256i fracs =
        in_lane_order(static_cast<uint32_t>(run.position), static_cast<uint32_t>(delta));
    const __m256i fracs_advance = _mm256_set1_epi32(static_cast<int32_t>(8 * delta));
    // Gains of frames 0..3 and of frames 4..7, as (left, right) lanes.
    const __m256i incs =
        _mm256_setr_epi32(run.inc_left, run.inc_right, run.inc_left, run.inc_right, run.inc_left,
                          run.inc_right, run.inc_left, run.inc_right);
    const __m256i frame_in_group = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    __m256i gains_0123 = _mm256_add_epi32(
        _mm256_setr_epi32(run.gain_left, run.gain_right, run.gain_left, run.gain_right,
                          run.gain_left, run.gain_right, run.gain_left, run.gain_right),
        _mm256_mullo_epi32(incs, frame_in_group));
    __m256i gains_4567 = _mm256_add_epi32(gains_0123, _mm256_slli_epi32(incs, 2));
    const __m256i gains_advance = _mm256_slli_epi32(incs, 3);

    uint64_t position = run.position;
    for (uint32_t group = 0; group < groups; ++group) {
        int32_t p[8];
        for (uint32_t k = 0; k < 8; ++k) p[k] = frame_pair(run.data, position + k * delta);
        position += 8 * delta;
        const __m256i pairs = _mm256_setr_epi32(p[0], p[1], p[4], p[5], p[2], p[3], p[6], p[7]);
        const __m256i values = interpolate_avx2(pairs, fracs);
        add_to_mix_avx2(mix, apply_gains_avx2(_mm256_unpacklo_epi32(values, values), gains_0123));
        add_to_mix_avx2(mix + 8,
                        apply_gains_avx2(_mm256_unpackhi_epi32(values, values), gains_4567));
        fracs = _mm256_add_epi32(fracs, fracs_advance);
        gains_0123 = _mm256_add_epi32(gains_0123, gains_advance);
        gains_4567 = _mm256_add_epi32(gains_4567, gains_advance);
        mix += 16;
    }
}

void mix_frames_avx2(int32_t* mix, MixRun& run, uint32_t frames) {
    mix_in_groups<8>(mix, run, frames, mix_groups_avx2);
}

// On 64-bit Windows the stack is only 16-byte aligned and GCC does not
// realign it for 32-byte vectors it spills, so the AVX2 form stays off there.
bool processor_has_avx2() {
#ifdef _WIN32
    return false;
#else
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#endif
}

}  // namespace

MixKernel sse2_mix_kernel() {
    return mix_frames_sse2;
}

MixKernel avx2_mix_kernel() {
    static const bool has_avx2 = processor_has_avx2();
    return has_avx2 ? mix_frames_avx2 : nullptr;
}

#else

MixKernel sse2_mix_kernel() {
    return nullptr;
}

MixKernel avx2_mix_kernel() {
    return nullptr;
}

#endif

MixKernel best_mix_kernel() {
    static const MixKernel best = [] {
        if (MixKernel avx2 = avx2_mix_kernel()) return avx2;
        if (MixKernel sse2 = sse2_mix_kernel()) return sse2;
        return static_cast<MixKernel>(mix_frames_scalar);
    }();
    return best;
}

}  // namespace tolka
