// The volume-column commands on tick 0 and on later ticks.
#include <gtest/gtest.h>

#include "tests/effects/effect_rig.h"

namespace tolka {
namespace {

struct ColumnResult {
    int32_t volume;
    int32_t panning;
    int32_t period;
    int32_t period_offset;
    uint8_t flags;
};

struct ColumnCase {
    uint8_t byte;
    ColumnResult row;   // after tick 0 (which starts with PITCH | VOLUME | TRIGGER)
    ColumnResult tick;  // after one later tick (which starts with no requests)
};

// Start: volume 32, panning 128, period 1000, last note period 900,
// vibrato speed 4 at position 4, tone portamento speed 5 toward 900.
constexpr uint8_t P = UPDATE_PITCH, V = UPDATE_VOLUME, N = UPDATE_PANNING, T = UPDATE_TRIGGER;
const ColumnCase column_cases[] = {
    {0x00, {32, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0x10, {0, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0x50, {64, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0x51, {32, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0x63, {29, 128, 1000, 0, P | V | T}, {29, 128, 1000, 0, V}},
    {0x73, {35, 128, 1000, 0, P | V | T}, {35, 128, 1000, 0, V}},
    {0x83, {29, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0x93, {35, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0xA5, {32, 128, 1000, 0, P | V | T}, {32, 128, 1000, 0, 0}},
    {0xB8, {32, 128, 1000, 0, P | V | T}, {32, 128, 1000, 6, P}},
    {0xC4, {32, 64, 1000, 0, P | V | T | N}, {32, 128, 1000, 0, 0}},
    {0xD3, {32, 125, 1000, 0, P | V | T | N}, {32, 125, 1000, 0, N}},
    {0xE3, {32, 131, 1000, 0, P | V | T | N}, {32, 131, 1000, 0, N}},
    {0xF2, {32, 128, 1000, 0, P | V}, {32, 128, 980, 0, P}},
};

EffectRig column_rig() {
    EffectRig rig;
    rig.channel.volume.value = 32;
    rig.channel.panning.value = 128;
    rig.channel.pitch.period = 1000;
    rig.channel.pitch.note_period = 900;
    rig.channel.pitch.porta_target = 900;
    rig.channel.pitch.porta_speed = 5;
    rig.channel.waves.vibrato_speed = 4;
    rig.channel.waves.vibrato_pos = 4;
    return rig;
}

void expect_result(const EffectRig& rig, const ColumnResult& r) {
    EXPECT_EQ(rig.channel.volume.value, r.volume);
    EXPECT_EQ(rig.channel.panning.value, r.panning);
    EXPECT_EQ(rig.channel.pitch.period, r.period);
    EXPECT_EQ(rig.channel.pitch.offset, r.period_offset);
    EXPECT_EQ(rig.channel.flags, r.flags);
}

TEST(VolumeColumn, Tick0AndLaterTicks) {
    for (const ColumnCase& c : column_cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.byte});
        EffectRig on_row = column_rig();
        on_row.begin_row();
        on_row.channel.flags |= UPDATE_TRIGGER;
        volume_column_row(*on_row.state, on_row.channel, c.byte);
        expect_result(on_row, c.row);

        EffectRig on_tick = column_rig();
        on_tick.tick(1, 0, 0, c.byte);
        expect_result(on_tick, c.tick);
    }
}

TEST(VolumeColumn, StoresVibratoAndPortamentoSettings) {
    EffectRig rig = column_rig();
    volume_column_row(*rig.state, rig.channel, 0xA0);  // stored even when 0
    EXPECT_EQ(rig.channel.waves.vibrato_speed, 0);
    volume_column_row(*rig.state, rig.channel, 0xB7);
    EXPECT_EQ(rig.channel.waves.vibrato_depth, 7);
    volume_column_row(*rig.state, rig.channel, 0xF0);  // 0 keeps the speed
    EXPECT_EQ(rig.channel.pitch.porta_speed, 5);
    volume_column_row(*rig.state, rig.channel, 0xF3);
    EXPECT_EQ(rig.channel.pitch.porta_speed, 48);
}

// Column vibrato and effect 4 in one tick: the second step wins and the
// position advances twice.
TEST(VolumeColumn, SecondVibratoInATickWins) {
    EffectRig rig;
    rig.channel.waves.vibrato_speed = 4;
    rig.tick(1, 4, 0x48, 0xB2);  // the later tick uses the stored speed 4
    EXPECT_EQ(rig.channel.waves.vibrato_pos, 8);
    // Effect 4 at position 4 with the column's depth 2: sine 49 x 2 / 32 = 3,
    // halved to 1.
    EXPECT_EQ(rig.channel.pitch.offset, 1);
}

}  // namespace
}  // namespace tolka
