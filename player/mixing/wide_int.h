// A signed 128-bit integer for the voice position arithmetic (positions and
// steps in 32.32 fixed point, multiplied by frame counts): the compiler's own
// where it has one, else SoftInt128, the same arithmetic on two 64-bit words
// (32-bit x86 has no 128-bit integer type).
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace tolka {

// Two's complement in two words; the operators wrap and round like the
// compiler's 128-bit type (division truncates towards zero, the remainder
// takes the dividend's sign, >> shifts in the sign).
class SoftInt128 {
  public:
    constexpr SoftInt128() = default;
    template <std::integral T>
    constexpr SoftInt128(T value)  // NOLINT: converts implicitly, as integers do
        : low_(static_cast<uint64_t>(value)), high_(sign_fill(value)) {}

    template <std::integral T>
    constexpr explicit operator T() const {
        return static_cast<T>(low_);
    }

    friend constexpr SoftInt128 operator+(SoftInt128 a, SoftInt128 b) {
        const uint64_t low = a.low_ + b.low_;
        return from_words(low, a.high_ + b.high_ + (low < a.low_ ? 1 : 0));
    }
    friend constexpr SoftInt128 operator-(SoftInt128 a) {
        return from_words(~a.low_, ~a.high_) + SoftInt128(1);
    }
    friend constexpr SoftInt128 operator-(SoftInt128 a, SoftInt128 b) { return a + -b; }
    friend constexpr SoftInt128 operator*(SoftInt128 a, SoftInt128 b) {
        const SoftInt128 low = multiply_words(a.low_, b.low_);
        return from_words(low.low_, low.high_ + a.low_ * b.high_ + a.high_ * b.low_);
    }
    friend constexpr SoftInt128 operator/(SoftInt128 a, SoftInt128 b) {
        const SoftInt128 quotient = divide_magnitudes(a.magnitude(), b.magnitude(), nullptr);
        return a.negative() != b.negative() ? -quotient : quotient;
    }
    friend constexpr SoftInt128 operator%(SoftInt128 a, SoftInt128 b) {
        SoftInt128 remainder;
        divide_magnitudes(a.magnitude(), b.magnitude(), &remainder);
        return a.negative() ? -remainder : remainder;
    }
    friend constexpr SoftInt128 operator<<(SoftInt128 a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return from_words(0, a.low_ << (bits - 64));
        return from_words(a.low_ << bits, (a.high_ << bits) | (a.low_ >> (64 - bits)));
    }
    friend constexpr SoftInt128 operator>>(SoftInt128 a, int bits) {
        const uint64_t fill = a.negative() ? ~uint64_t{0} : 0;
        if (bits == 0) return a;
        if (bits >= 64) {
            const uint64_t low =
                bits == 64 ? a.high_ : (a.high_ >> (bits - 64)) | (fill << (128 - bits));
            return from_words(low, fill);
        }
        return from_words((a.low_ >> bits) | (a.high_ << (64 - bits)),
                          (a.high_ >> bits) | (fill << (64 - bits)));
    }
    friend constexpr bool operator==(SoftInt128 a, SoftInt128 b) {
        return a.low_ == b.low_ && a.high_ == b.high_;
    }
    friend constexpr bool operator<(SoftInt128 a, SoftInt128 b) {
        if (a.high_ != b.high_) {
            return static_cast<int64_t>(a.high_) < static_cast<int64_t>(b.high_);
        }
        return a.low_ < b.low_;
    }
    friend constexpr bool operator>(SoftInt128 a, SoftInt128 b) { return b < a; }
    friend constexpr bool operator<=(SoftInt128 a, SoftInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(SoftInt128 a, SoftInt128 b) { return !(a < b); }

    constexpr uint64_t low_word() const { return low_; }
    constexpr uint64_t high_word() const { return high_; }

  private:
    template <std::integral T>
    static constexpr uint64_t sign_fill(T value) {
        if constexpr (std::is_signed_v<T>) return value < 0 ? ~uint64_t{0} : 0;
        return 0;
    }
    static constexpr SoftInt128 from_words(uint64_t low, uint64_t high) {
        SoftInt128 value;
        value.low_ = low;
        value.high_ = high;
        return value;
    }
    constexpr bool negative() const { return (high_ >> 63) != 0; }
    constexpr SoftInt128 magnitude() const { return negative() ? -*this : *this; }

    // The full 128-bit product of two 64-bit words, from 32-bit halves.
    static constexpr SoftInt128 multiply_words(uint64_t a, uint64_t b) {
        const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return from_words((middle << 32) | (p00 & 0xFFFFFFFFu),
                          p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32));
    }

    // Unsigned long division of two magnitudes, one bit at a time (the
    // words are taken as unsigned, so the magnitude 2^127 works too). A zero
    // divisor gives 0, where the compiler's type would be undefined.
    static constexpr SoftInt128 divide_magnitudes(SoftInt128 dividend, SoftInt128 divisor,
                                                  SoftInt128* remainder_out) {
        SoftInt128 quotient;
        SoftInt128 remainder;
        if (divisor.low_ != 0 || divisor.high_ != 0) {
            for (int bit = 127; bit >= 0; --bit) {
                remainder = from_words((remainder.low_ << 1) | (dividend.bit(bit) ? 1 : 0),
                                       (remainder.high_ << 1) | (remainder.low_ >> 63));
                if (!unsigned_less(remainder, divisor)) {
                    remainder = remainder - divisor;
                    quotient.set_bit(bit);
                }
            }
        }
        if (remainder_out != nullptr) *remainder_out = remainder;
        return quotient;
    }
    static constexpr bool unsigned_less(SoftInt128 a, SoftInt128 b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }
    constexpr bool bit(int index) const {
        return ((index >= 64 ? high_ >> (index - 64) : low_ >> index) & 1) != 0;
    }
    constexpr void set_bit(int index) {
        if (index >= 64) {
            high_ |= uint64_t{1} << (index - 64);
        } else {
            low_ |= uint64_t{1} << index;
        }
    }

    uint64_t low_ = 0;
    uint64_t high_ = 0;
};

// TOLKA_SOFT_INT128 picks SoftInt128 where the native type exists too: the
// Windows build uses it on both targets, so that the 64-bit test run checks
// the arithmetic of the 32-bit program.
#if defined(__SIZEOF_INT128__) && !defined(TOLKA_SOFT_INT128)
using WideInt = __int128;
#else
using WideInt = SoftInt128;
#endif

}  // namespace tolka
