// Conversion of the 32-bit mix sums to 16-bit output samples.
//
// The vector form divides without a division: |sum| / 16320 rounded half up
// is floor((|sum| + 8160) / 16320) = floor(((|sum| + 8160) >> 6) / 255), and
// for y < 2^26 floor(y / 255) = (y * 67372037) >> 34 exactly (the multiplier
// is 2^34 / 255 rounded up; its error stays below 1/255 over that range).
#include "player/mixing/sample_conversion.h"

#include "player/mixing/renderer.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define TOLKA_CONVERT_SSE2 1
#endif

namespace tolka {

namespace {
// 64 (interpolation scale) x 255 (largest gain target): a sum of one voice at
// full gain maps back to its sample value.
constexpr uint32_t SUM_SCALE = 16320;
constexpr uint32_t SUM_HALF = SUM_SCALE / 2;
constexpr uint32_t SAMPLE_MAX = 0x7FFF;
// Used by the SSE2 form only.
[[maybe_unused]] constexpr uint32_t UNITY = 0x8000;

// The reference over a stretch of frames: used for master volumes above
// unity, for the frames after the last whole group, and off x86-64.
MagnitudeSums convert_scalar(const int32_t* sums, int16_t* out, uint32_t frames,
                             uint32_t master_volume) {
    MagnitudeSums total;
    for (uint32_t i = 0; i < 2 * frames; i += 2) {
        const uint32_t left = convert_magnitude(sums[i], master_volume);
        const uint32_t right = convert_magnitude(sums[i + 1], master_volume);
        out[i] = static_cast<int16_t>(sums[i] >= 0 ? static_cast<int32_t>(left)
                                                   : -static_cast<int32_t>(left));
        out[i + 1] = static_cast<int16_t>(sums[i + 1] >= 0 ? static_cast<int32_t>(right)
                                                           : -static_cast<int32_t>(right));
        total.left += left;
        total.right += right;
    }
    return total;
}

#ifdef TOLKA_CONVERT_SSE2
constexpr uint32_t DIVIDE_BY_255_MULTIPLIER = 67372037;
constexpr int DIVIDE_BY_255_SHIFT = 34;

// floor(((|sum| + 8160) >> 6) / 255) for four sums; `negative` holds the
// sign masks.
inline __m128i rounded_quotients(__m128i sums, __m128i negative) {
    const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(sums, negative), negative);
    const __m128i y =
        _mm_srli_epi32(_mm_add_epi32(magnitude, _mm_set1_epi32(static_cast<int>(SUM_HALF))), 6);
    const __m128i multiplier = _mm_set1_epi32(static_cast<int>(DIVIDE_BY_255_MULTIPLIER));
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(y, multiplier), DIVIDE_BY_255_SHIFT);
    const __m128i odd =
        _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(y, 32), multiplier), DIVIDE_BY_255_SHIFT);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

// Four frames (eight sums) with a master volume of at most unity; adds the
// magnitudes (left, right, left, right) to `magnitudes`.
inline void convert_group(const int32_t* sums, int16_t* out, uint32_t master_volume,
                          __m128i& magnitudes) {
    const __m128i sums_a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    const __m128i sums_b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4));
    const __m128i negative_a = _mm_srai_epi32(sums_a, 31);
    const __m128i negative_b = _mm_srai_epi32(sums_b, 31);
    // Saturating to 16 bits is the clamp to 32767.
    const __m128i clamped = _mm_packs_epi32(rounded_quotients(sums_a, negative_a),
                                            rounded_quotients(sums_b, negative_b));
    // (q * volume) >> 15 as the high half of (2q * volume); both fit 16 bits.
    const __m128i scaled = _mm_mulhi_epu16(_mm_slli_epi16(clamped, 1),
                                           _mm_set1_epi16(static_cast<int16_t>(master_volume)));
    const __m128i negative = _mm_packs_epi32(negative_a, negative_b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_sub_epi16(_mm_xor_si128(scaled, negative), negative));
    const __m128i zero = _mm_setzero_si128();
    magnitudes = _mm_add_epi32(magnitudes, _mm_add_epi32(_mm_unpacklo_epi16(scaled, zero),
                                                         _mm_unpackhi_epi16(scaled, zero)));
}
#endif

}  // namespace

uint32_t convert_magnitude(int32_t sum, uint32_t master_volume) {
    // The magnitude is taken unsigned so that the most negative sum has one.
    const uint32_t magnitude =
        sum < 0 ? 0u - static_cast<uint32_t>(sum) : static_cast<uint32_t>(sum);
    uint32_t q = magnitude / SUM_SCALE;
    if (magnitude % SUM_SCALE >= SUM_HALF) ++q;
    if (q > SAMPLE_MAX) q = SAMPLE_MAX;
    const uint64_t scaled = (static_cast<uint64_t>(q) * master_volume) >> 15;
    // Gains above unity are never stored; the bound keeps the result a sample.
    return scaled > SAMPLE_MAX ? SAMPLE_MAX : static_cast<uint32_t>(scaled);
}

int16_t convert_sum(int32_t sum, uint32_t master_volume) {
    const int32_t q = static_cast<int32_t>(convert_magnitude(sum, master_volume));
    return static_cast<int16_t>(sum >= 0 ? q : -q);
}

MagnitudeSums convert_frames(const int32_t* sums, int16_t* out, uint32_t frames,
                             const std::atomic<uint32_t>& master_volume) {
    constexpr uint32_t GROUP = 4;
    MagnitudeSums total;
    uint32_t done = 0;
#ifdef TOLKA_CONVERT_SSE2
    __m128i magnitudes = _mm_setzero_si128();
    for (; done + GROUP <= frames; done += GROUP) {
        const uint32_t volume = master_volume.load(std::memory_order_relaxed);
        if (volume <= UNITY) {
            convert_group(sums + 2 * done, out + 2 * done, volume, magnitudes);
        } else {
            const MagnitudeSums group =
                convert_scalar(sums + 2 * done, out + 2 * done, GROUP, volume);
            total.left += group.left;
            total.right += group.right;
        }
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), magnitudes);
    total.left += lanes[0] + lanes[2];
    total.right += lanes[1] + lanes[3];
#endif
    for (; done < frames; done += GROUP) {
        const uint32_t count = frames - done < GROUP ? frames - done : GROUP;
        const MagnitudeSums group = convert_scalar(sums + 2 * done, out + 2 * done, count,
                                                   master_volume.load(std::memory_order_relaxed));
        total.left += group.left;
        total.right += group.right;
    }
    return total;
}

}  // namespace tolka
