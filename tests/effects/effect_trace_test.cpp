// Tick-by-tick traces of one channel under each effect: what tick 0 does,
// what the later ticks do, and what the parameter memory repeats.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/effects/effect_rig.h"

namespace tolka {
namespace {

using Field = std::function<int32_t(const EffectRig&)>;
using Rows = std::vector<std::pair<uint8_t, uint8_t>>;

const Field period = [](const EffectRig& r) { return r.channel.pitch.period; };
const Field period_offset = [](const EffectRig& r) { return r.channel.pitch.offset; };
const Field volume = [](const EffectRig& r) { return r.channel.volume.value; };
const Field volume_offset = [](const EffectRig& r) { return r.channel.volume.offset; };
const Field panning = [](const EffectRig& r) { return r.channel.panning.value; };
const Field global_volume = [](const EffectRig& r) { return r.state->global_volume; };
const Field vibrato_pos = [](const EffectRig& r) { return int32_t{r.channel.waves.vibrato_pos}; };
const Field tremolo_pos = [](const EffectRig& r) { return int32_t{r.channel.waves.tremolo_pos}; };
const Field trigger = [](const EffectRig& r) { return r.channel.flags & UPDATE_TRIGGER; };
const Field flags = [](const EffectRig& r) { return int32_t{r.channel.flags}; };

struct TraceCase {
    std::string name;
    std::function<void(EffectRig&)> setup;
    Rows rows;
    int ticks;
    Field field;
    std::vector<int32_t> expected;
};

void PrintTo(const TraceCase& c, std::ostream* os) {
    *os << c.name;
}

class EffectTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(EffectTrace, FieldPerTick) {
    const TraceCase& c = GetParam();
    EffectRig rig;
    if (c.setup) c.setup(rig);
    EXPECT_EQ(rig.play(c.rows, c.ticks, c.field), c.expected);
}

std::string case_name(const ::testing::TestParamInfo<TraceCase>& info) {
    return info.param.name;
}

void at_period(EffectRig& r, int32_t p) {
    r.channel.pitch.period = p;
}

// --- Pitch ---
INSTANTIATE_TEST_SUITE_P(
    Pitch, EffectTrace,
    ::testing::Values(
        TraceCase{"PortaUpThenMemory",
                  [](EffectRig& r) { at_period(r, 1000); },
                  Rows{{1, 0x02}, {1, 0x00}},
                  4,
                  period,
                  {1000, 992, 984, 976, 976, 968, 960, 952}},
        TraceCase{"PortaDownSharesUpMemory",
                  [](EffectRig& r) { at_period(r, 1000); },
                  Rows{{1, 0x03}, {2, 0x00}},
                  4,
                  period,
                  {1000, 988, 976, 964, 964, 976, 988, 1000}},
        TraceCase{"PortaUpStopsAtPeriod1",
                  [](EffectRig& r) { at_period(r, 10); },
                  Rows{{1, 0xFF}},
                  3,
                  period,
                  {10, 1, 1}},
        TraceCase{"TonePortaStopsAtTarget",
                  [](EffectRig& r) {
                      at_period(r, 1000);
                      r.channel.pitch.note_period = 980;
                  },
                  Rows{{3, 0x03}},
                  4,
                  period,
                  {1000, 988, 980, 980}},
        TraceCase{"TonePortaZeroReusesSpeedUpward",
                  [](EffectRig& r) {
                      at_period(r, 1000);
                      r.channel.pitch.note_period = 1030;
                      r.channel.pitch.porta_speed = 2;
                  },
                  Rows{{3, 0x00}},
                  5,
                  period,
                  {1000, 1008, 1016, 1024, 1030}},
        TraceCase{"TonePortaVolumeSlidePeriod",
                  [](EffectRig& r) {
                      at_period(r, 1000);
                      r.channel.pitch.note_period = 980;
                      r.channel.pitch.porta_speed = 3;
                  },
                  Rows{{5, 0x01}},
                  4,
                  period,
                  {1000, 988, 980, 980}},
        // Vibrato runs on tick 0 too: the position advances on every tick.
        TraceCase{"VibratoSineFromTick0",
                  nullptr,
                  Rows{{4, 0x48}, {4, 0x00}},
                  4,
                  period_offset,
                  {0, 6, 11, 14, 15, 14, 11, 6}},
        TraceCase{"VibratoPositionAdvancesEveryTick",
                  nullptr,
                  Rows{{4, 0x48}},
                  6,
                  vibrato_pos,
                  {4, 8, 12, 16, 20, 24}},
        TraceCase{"VibratoNegativeHalfRoundsDown",
                  [](EffectRig& r) {
                      r.channel.waves.vibrato_pos = 36;
                      r.channel.waves.vibrato_speed = 4;
                  },
                  Rows{{4, 0x0F}},
                  1,
                  period_offset,
                  {-12}},
        TraceCase{"VibratoRampWaveform",
                  [](EffectRig& r) { r.channel.waves.control = 0x01; },
                  Rows{{4, 0x48}},
                  3,
                  period_offset,
                  {15, 13, 11}},
        TraceCase{"VibratoVolumeSlidePitch",
                  [](EffectRig& r) {
                      r.channel.waves.vibrato_speed = 4;
                      r.channel.waves.vibrato_depth = 8;
                  },
                  Rows{{6, 0x02}},
                  4,
                  period_offset,
                  {0, 6, 11, 14}},
        TraceCase{"ArpeggioLinear",
                  nullptr,
                  Rows{{0, 0x37}},
                  6,
                  period_offset,
                  {0, 192, 448, 0, 192, 448}},
        // Amiga: the period difference between note 48 (1712) and 49 (1616).
        TraceCase{"ArpeggioAmiga",
                  [](EffectRig& r) {
                      r.state->song.flags = 0;
                      r.channel.note.effective = 48;
                  },
                  Rows{{0, 0x10}},
                  3,
                  period_offset,
                  {0, -96, 0}},
        TraceCase{"FinePortaUpAndDownWithMemories",
                  [](EffectRig& r) { at_period(r, 1000); },
                  Rows{{0xE, 0x12}, {0xE, 0x10}, {0xE, 0x23}, {0xE, 0x20}},
                  2,
                  period,
                  {992, 992, 984, 984, 996, 996, 1008, 1008}},
        TraceCase{"ExtraFinePortaSeparateMemories",
                  [](EffectRig& r) { at_period(r, 1000); },
                  Rows{{0x21, 0x13}, {0x21, 0x10}, {0x21, 0x21}, {0x21, 0x20}, {0x21, 0x35}},
                  1,
                  period,
                  {997, 994, 995, 996, 996}}),
    case_name);

// --- Volume and panning ---
INSTANTIATE_TEST_SUITE_P(
    Volume, EffectTrace,
    ::testing::Values(
        TraceCase{"VolumeSlideUpThenMemory",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{0xA, 0x20}, {0xA, 0x00}},
                  4,
                  volume,
                  {32, 34, 36, 38, 38, 40, 42, 44}},
        TraceCase{"VolumeSlideDownPastZero",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{0xA, 0x0F}},
                  4,
                  volume,
                  {32, 17, 2, -13}},
        TraceCase{"VolumeSlideUpIgnoresLowNibble",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{0xA, 0x3F}},
                  3,
                  volume,
                  {32, 35, 38}},
        // Nothing bounds the slide at 64: the volume keeps climbing.
        TraceCase{"VolumeSlideClimbsPast64",
                  [](EffectRig& r) { r.channel.volume.value = 60; },
                  Rows{{0xA, 0x10}, {0xA, 0x00}},
                  4,
                  volume,
                  {60, 61, 62, 63, 63, 64, 65, 66}},
        TraceCase{"TonePortaVolumeSlideVolume",
                  [](EffectRig& r) {
                      r.channel.volume.value = 32;
                      r.channel.pitch.porta_speed = 1;
                  },
                  Rows{{5, 0x01}, {0xA, 0x00}},
                  3,
                  volume,
                  {32, 31, 30, 30, 29, 28}},
        TraceCase{"VibratoVolumeSlideVolume",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{6, 0x20}},
                  3,
                  volume,
                  {32, 34, 36}},
        // Tremolo does not run on tick 0.
        TraceCase{"TremoloFromTick1", nullptr, Rows{{7, 0x48}}, 4, volume_offset, {0, 0, 12, 22}},
        TraceCase{
            "TremoloPositionSkipsTick0", nullptr, Rows{{7, 0x48}}, 4, tremolo_pos, {0, 4, 8, 12}},
        TraceCase{"TremoloSquareFromControl",
                  [](EffectRig& r) { r.channel.waves.control = 0x20; },
                  Rows{{7, 0x88}, {7, 0x00}},
                  4,
                  volume_offset,
                  {0, 31, 31, 31, 0, 31, -32, -32}},
        TraceCase{"SetVolumeUnbounded", nullptr, Rows{{0xC, 0xFF}}, 1, volume, {255}},
        TraceCase{"SetGlobalVolumeUnbounded", nullptr, Rows{{0x10, 0x80}}, 1, global_volume, {128}},
        TraceCase{"GlobalSlideDownThenMemory",
                  nullptr,
                  Rows{{0x11, 0x01}, {0x11, 0x00}},
                  3,
                  global_volume,
                  {64, 63, 62, 62, 61, 60}},
        TraceCase{
            "GlobalSlideUpPast64", nullptr, Rows{{0x11, 0x30}}, 3, global_volume, {64, 67, 70}},
        // Tremor T12: on for 2 ticks, off for 3, counting tick 0.
        TraceCase{"TremorCountsTick0",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0x1D, 0x12}},
                  8,
                  volume_offset,
                  {0, 0, -40, -40, -40, 0, 0, -40}},
        TraceCase{"TremorCounterCarriesAcrossRows",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0x1D, 0x12}, {0x1D, 0x00}},
                  3,
                  volume_offset,
                  {0, 0, -40, -40, -40, 0}},
        TraceCase{"MultiRetrigVolume",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0x1B, 0x32}, {0x1B, 0x00}},
                  6,
                  volume,
                  {40, 40, 36, 36, 32, 32, 32, 32, 28, 28, 24, 24}},
        TraceCase{
            "MultiRetrigTriggers", nullptr, Rows{{0x1B, 0x32}}, 6, trigger, {0, 0, 8, 0, 8, 0}},
        // x = 0 retriggers without touching the volume or asking for its update.
        TraceCase{"MultiRetrigWithoutVolumeOp",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0x1B, 0x02}},
                  3,
                  flags,
                  {UPDATE_PITCH | UPDATE_VOLUME, 0, UPDATE_TRIGGER}},
        TraceCase{"SetPanning", nullptr, Rows{{8, 0xC3}, {0xE, 0x8F}}, 1, panning, {0xC3, 240}},
        TraceCase{"PanningSlideRightStopsAt255",
                  [](EffectRig& r) { r.channel.panning.value = 250; },
                  Rows{{0x19, 0x40}},
                  3,
                  panning,
                  {250, 254, 255}},
        TraceCase{"PanningSlideRightFromAbove255",
                  [](EffectRig& r) { r.channel.panning.value = 300; },
                  Rows{{0x19, 0x10}},
                  2,
                  panning,
                  {300, 255}},
        TraceCase{"PanningSlideLeftFromAbove255",
                  [](EffectRig& r) { r.channel.panning.value = 300; },
                  Rows{{0x19, 0x01}, {0x19, 0x00}},
                  2,
                  panning,
                  {300, 299, 299, 298}},
        TraceCase{"PanningSlideLeftStopsAt0",
                  [](EffectRig& r) { r.channel.panning.value = 3; },
                  Rows{{0x19, 0x0F}},
                  2,
                  panning,
                  {3, 0}},
        // P00 neither changes the memory nor asks for a panning update on tick 0.
        TraceCase{"PanningSlideZeroOnTick0",
                  nullptr,
                  Rows{{0x19, 0x00}},
                  1,
                  flags,
                  {UPDATE_PITCH | UPDATE_VOLUME}}),
    case_name);

// --- Extended effects ---
INSTANTIATE_TEST_SUITE_P(
    Extended, EffectTrace,
    ::testing::Values(
        // EA and EB share one signed memory: a 0 repeats the last direction.
        TraceCase{"FineSlideUpThenRepeat",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{0xE, 0xA2}, {0xE, 0xA0}},
                  1,
                  volume,
                  {34, 36}},
        TraceCase{"FineSlideUpThenDownZero",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{0xE, 0xA3}, {0xE, 0xB0}},
                  1,
                  volume,
                  {35, 38}},
        TraceCase{"FineSlideDownThenUpZero",
                  [](EffectRig& r) { r.channel.volume.value = 32; },
                  Rows{{0xE, 0xB3}, {0xE, 0xA0}},
                  1,
                  volume,
                  {29, 26}},
        TraceCase{
            "RetriggerEvery3rdTick", nullptr, Rows{{0xE, 0x93}}, 7, trigger, {0, 0, 0, 8, 0, 0, 8}},
        TraceCase{"RetriggerZeroDoesNothing", nullptr, Rows{{0xE, 0x90}}, 4, trigger, {0, 0, 0, 0}},
        TraceCase{"NoteCutAtTick2",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0xE, 0xC2}},
                  4,
                  volume,
                  {40, 40, 0, 0}},
        TraceCase{"NoteCutZeroDoesNothing",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0xE, 0xC0}},
                  4,
                  volume,
                  {40, 40, 40, 40}},
        TraceCase{"WaveControlNibbles",
                  nullptr,
                  Rows{{0xE, 0x41}, {0xE, 0x73}, {0xE, 0x45}},
                  1,
                  [](const EffectRig& r) { return int32_t{r.channel.waves.control}; },
                  {0x01, 0x31, 0x35}},
        TraceCase{"ZeroAndFifteenDoNothing",
                  [](EffectRig& r) { r.channel.volume.value = 40; },
                  Rows{{0xE, 0x05}, {0xE, 0xF5}},
                  2,
                  volume,
                  {40, 40, 40, 40}}),
    case_name);

TEST(RetrigVolumeTable, EveryOperation) {
    const int32_t from_40[RETRIG_OP_COUNT] = {39, 38, 36, 32, 24, 26, 20, 40,
                                              41, 42, 44, 48, 56, 60, 80};
    // Negative volumes show the rounding: 2v/3 toward zero, the halves down.
    const int32_t from_minus_5[RETRIG_OP_COUNT] = {-6, -7, -9, -13, -21, -3, -3, -5,
                                                   -4, -3, -1, 3,   11,  -8, -10};
    for (int x = 1; x <= RETRIG_OP_COUNT; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(retrig_volume_table[x - 1](40), from_40[x - 1]);
        EXPECT_EQ(retrig_volume_table[x - 1](-5), from_minus_5[x - 1]);
    }
}

}  // namespace
}  // namespace tolka
