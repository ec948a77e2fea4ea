// Effects that steer the song position and its timing, called as one row's
// channels call them: B and D together, E6, EE and F.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/effects/effect_rig.h"

namespace tolka {
namespace {

struct JumpCase {
    std::string name;
    std::vector<std::pair<uint8_t, uint8_t>> channels;  // effect, param per channel
    int32_t order;
    int32_t expected_order;
    int32_t expected_row;
};

TEST(PositionJumpAndBreak, OneRowOfChannels) {
    const JumpCase cases[] = {
        {"B alone", {{0xB, 3}}, 0, 3, 0},
        {"D alone goes to the next order", {{0xD, 0x12}}, 0, 1, 12},
        {"D after B keeps B's order", {{0xB, 3}, {0xD, 0x12}}, 0, 3, 12},
        {"B after D takes row 0", {{0xD, 0x12}, {0xB, 2}}, 0, 2, 0},
        {"the last B counts", {{0xB, 1}, {0xB, 2}}, 0, 2, 0},
        {"B beyond the song goes to order 0", {{0xB, 9}}, 1, 0, 0},
        {"D in the last order goes to order 0", {{0xD, 0x05}}, 3, 0, 5},
        {"D rows are not bounded", {{0xD, 0x99}}, 0, 1, 99},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRig rig;  // song_length 4
        rig.state->order = c.order;
        rig.jump_in_row = false;  // cleared once per row, shared by its channels
        for (const auto& [effect, param] : c.channels) {
            rig.channel = Channel{};
            rig.channel.voice = &rig.voices[0];
            rig.row(effect, param);
        }
        EXPECT_EQ(rig.state->next_order.load(), c.expected_order);
        EXPECT_EQ(rig.state->next_row.load(), c.expected_row);
    }
}

TEST(PatternLoop, RowsAndCounts) {
    struct Step {
        int32_t row;
        uint8_t param;
        int32_t expected_next_row;  // -1: no jump
        int8_t expected_count;
    };
    // E60 at row 4, E62 at row 10: rows 4..10 three times; then a loop end
    // without a new start goes back to the row set before.
    const Step steps[] = {
        {4, 0x60, -1, 0},  {10, 0x62, 4, 2}, {10, 0x62, 4, 1},
        {10, 0x62, -1, 0}, {12, 0x61, 4, 1}, {12, 0x61, -1, 0},
    };
    EffectRig rig;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "row " << s.row);
        rig.state->row = s.row;
        rig.state->next_row = -1;
        rig.row(0xE, s.param);
        EXPECT_EQ(rig.state->next_row.load(), s.expected_next_row);
        EXPECT_EQ(rig.channel.memory.loop_count, s.expected_count);
        EXPECT_EQ(rig.state->next_order.load(), -1);  // the order never changes
    }
}

TEST(PatternDelay, UsesTheSpeedOfItsChannel) {
    EffectRig rig;
    rig.state->speed = 6;
    rig.row(0xE, 0xE2);
    EXPECT_EQ(rig.state->pattern_delay_ticks, 12);
    rig.row(0xF, 3);  // a later F does not change the delay already set
    EXPECT_EQ(rig.state->pattern_delay_ticks, 12);
    rig.row(0xE, 0xE1);  // the last EE of a row counts
    EXPECT_EQ(rig.state->pattern_delay_ticks, 3);
}

TEST(SetSpeedAndTempo, ParameterRanges) {
    struct Case {
        uint8_t param;
        int32_t speed;
        int32_t samples_per_tick;
    };
    const Case cases[] = {{0x00, 0, 960}, {0x1F, 31, 960}, {0x20, 6, 3750}, {0xFF, 6, 470}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.param});
        EffectRig rig;
        rig.state->samples_per_tick = 960;
        rig.row(0xF, c.param);
        EXPECT_EQ(rig.state->speed, c.speed);
        EXPECT_EQ(rig.state->samples_per_tick, c.samples_per_tick);
    }
}

}  // namespace
}  // namespace tolka
