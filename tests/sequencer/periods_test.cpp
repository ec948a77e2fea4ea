#include <gtest/gtest.h>

#include "tests/sequencer/modulation_rig.h"

namespace tolka {
namespace {

struct AmigaCase {
    int32_t n;
    int32_t finetune;
    int32_t period;
};

TEST(AmigaPeriod, TableAndFinetuneReferencePoints) {
    const AmigaCase cases[] = {
        {48, 0, 1712},    {0, 0, 27392},  {2, 0, 24404},  // 24403 without the float 1/12
        {95, 0, 113},     {48, 64, 1664}, {48, -64, 1763}, {48, 127, 1617},
        {48, -128, 1814}, {0, 64, 26624}, {60, 0, 856},
    };
    for (const AmigaCase& c : cases) {
        EXPECT_EQ(amiga_period(c.n, c.finetune), c.period)
            << "n " << c.n << " finetune " << c.finetune;
    }
}

TEST(NotePeriod, LinearTableHalvesFinetuneTowardZero) {
    ModulationRig rig;
    const struct {
        int32_t n;
        int8_t finetune;
        int32_t period;
    } cases[] = {{48, 0, 4608}, {36, 0, 5376}, {48, 5, 4606}, {48, -3, 4609}, {-10, 0, 8320}};
    for (const auto& c : cases) {
        rig.sample.finetune = c.finetune;
        EXPECT_EQ(note_period(*rig.state, c.n, rig.sample), c.period)
            << c.n << " " << int{c.finetune};
    }
}

TEST(NotePeriod, AmigaSongsUseTheAmigaTableWithTheSampleFinetune) {
    ModulationRig rig(false);
    rig.sample.finetune = 64;
    EXPECT_EQ(note_period(*rig.state, 48, rig.sample), 1664);
}

TEST(PeriodFrequency, ReferencePoints) {
    ModulationRig linear(true);
    ModulationRig amiga(false);
    const struct {
        const PlayerState& state;
        int32_t period;
        int32_t offset;
        uint32_t hz;
    } cases[] = {
        {*linear.state, 4608, 0, 8363},
        {*linear.state, 5376, 0, 4181},  // 4182 if 1/768 were exact
        {*linear.state, 3840, 0, 16726},
        {*linear.state, 4608, 768, 16726},  // a linear offset raises the pitch
        {*linear.state, 0, 0, 40},
        {*linear.state, 100, -200, 40},
        {*amiga.state, 1712, 0, 8363},
        {*amiga.state, 856, 0, 16726},
        {*amiga.state, 1712, 1712, 4181},  // an Amiga offset lowers it
        {*amiga.state, 0, 0, 40},
        {*amiga.state, -5, 3, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(period_frequency(c.state, c.period, c.offset), c.hz)
            << c.period << " + " << c.offset;
    }
}

TEST(UpdateVoice, StepIsTheFrequencyOver48000In32Point32) {
    ModulationRig rig;
    rig.channel.pitch.period = 4608;
    rig.update(0);  // the pitch is recomputed whatever the flags
    EXPECT_EQ(rig.voices[0].step_int, 0u);
    EXPECT_EQ(rig.voices[0].step_frac, 748308572u);

    rig.channel.pitch.period = 4608 - 3 * 768;  // 66904 Hz
    rig.update(0);
    EXPECT_EQ(rig.voices[0].step_int, 1u);
    EXPECT_EQ(rig.voices[0].step_frac,
              static_cast<uint32_t>((uint64_t{66904 - 48000} << 32) / 48000));
}

}  // namespace
}  // namespace tolka
