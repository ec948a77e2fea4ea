#include <gtest/gtest.h>

#include <climits>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"

namespace tolka {
namespace {

TEST(ConvertSum, RoundsHalfUpAndClampsAtUnity) {
    struct Case {
        int32_t sum;
        int16_t sample;
    };
    const Case cases[] = {
        {0, 0},
        {8159, 0},
        {8160, 1},
        {-8160, -1},
        {57119, 3},
        {57120, 4},
        {-57120, -4},
        {534749279, 32766},
        {534749280, 32767},
        {-534749280, -32767},
        {INT32_MAX, 32767},
        {INT32_MIN, -32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert_sum(c.sum, MASTER_VOLUME_UNITY), c.sample) << "sum " << c.sum;
    }
}

TEST(ConvertSum, AppliesTheMasterVolumeAfterClamping) {
    EXPECT_EQ(convert_sum(INT32_MAX, master_volume_gain(0)), 0);
    EXPECT_EQ(convert_sum(INT32_MIN, master_volume_gain(0)), 0);
    EXPECT_EQ(convert_sum(16320 * 1000, master_volume_gain(0)), 0);
    // Level 15 is 3277/32768: 32767 x 3277 >> 15 = 3276.
    EXPECT_EQ(convert_sum(INT32_MAX, master_volume_gain(15)), 3276);
    EXPECT_EQ(convert_sum(-16320 * 20000, 0x4000), -10000);
}

}  // namespace
}  // namespace tolka
