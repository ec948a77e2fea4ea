// SoftInt128, the 128-bit arithmetic of 32-bit builds, against the
// compiler's own 128-bit type over values like those of the voice position
// code: 32.32 positions and steps, frame counts, loop periods, signs.
#include "player/mixing/wide_int.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef __SIZEOF_INT128__

namespace tolka {
namespace {

::testing::AssertionResult same(SoftInt128 soft, __int128 native, const char* what) {
    const auto bits = static_cast<unsigned __int128>(native);
    if (soft.low_word() == static_cast<uint64_t>(bits) &&
        soft.high_word() == static_cast<uint64_t>(bits >> 64)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << " differs";
}

SoftInt128 soft(__int128 value) {
    return (SoftInt128(static_cast<int64_t>(value >> 64)) << 64) +
           SoftInt128(static_cast<uint64_t>(value));
}

TEST(SoftInt128, MatchesTheNativeType) {
    const __int128 frame = static_cast<__int128>(1) << 32;
    const std::vector<__int128> values = {
        0,
        1,
        -1,
        5,
        -7,
        INT32_MAX,
        INT32_MIN,
        static_cast<__int128>(INT32_MIN) * frame,               // lowest signed position
        static_cast<__int128>(INT32_MAX) * frame + UINT32_MAX,  // highest
        static_cast<__int128>(UINT64_MAX),                      // largest step
        static_cast<__int128>(4194305) * frame,                 // longest sample + guard frames
        static_cast<__int128>(UINT64_MAX) * 1023,               // step times a block
        -(static_cast<__int128>(UINT64_MAX) * 1023) + 12345,
        static_cast<__int128>(0x1234567890ABCDEFull) * 0x7654321,
    };
    for (__int128 a : values) {
        const SoftInt128 sa = soft(a);
        ASSERT_TRUE(same(sa, a, "conversion"));
        if (a >= INT64_MIN && a <= INT64_MAX) {
            EXPECT_TRUE(same(SoftInt128(static_cast<int64_t>(a)), a, "from 64 bits"));
        }
        EXPECT_TRUE(same(-sa, -a, "negation"));
        EXPECT_TRUE(same(sa >> 5, a >> 5, ">> 5"));
        EXPECT_TRUE(same(sa >> 70, a >> 70, ">> 70"));
        EXPECT_TRUE(same(sa << 32, a << 32, "<< 32"));
        EXPECT_EQ(static_cast<uint32_t>(sa), static_cast<uint32_t>(a));
        for (__int128 b : values) {
            const SoftInt128 sb = soft(b);
            EXPECT_TRUE(same(sa + sb, a + b, "sum"));
            EXPECT_TRUE(same(sa - sb, a - b, "difference"));
            EXPECT_EQ(sa < sb, a < b);
            EXPECT_EQ(sa == sb, a == b);
            EXPECT_EQ(sa >= sb, a >= b);
            __int128 product = 0;  // compared where the native product is defined
            if (!__builtin_mul_overflow(a, b, &product)) {
                EXPECT_TRUE(same(sa * sb, product, "product"));
            }
            if (b != 0) {
                EXPECT_TRUE(same(sa / sb, a / b, "quotient"));
                EXPECT_TRUE(same(sa % sb, a % b, "remainder"));
            }
        }
    }
}

}  // namespace
}  // namespace tolka

#endif
