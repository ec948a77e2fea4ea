#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "player/song/channel_lookup.h"
#include "tests/sequencer/modulation_rig.h"

namespace tolka {
namespace {

void set_volume_envelope(Instrument& instrument, std::initializer_list<EnvelopePoint> points,
                         uint8_t type) {
    int i = 0;
    for (const EnvelopePoint& point : points) instrument.volume_points[i++] = point;
    instrument.volume_point_count = static_cast<uint8_t>(points.size());
    instrument.volume_type = type;
}

// Runs a fresh instrument start and `ticks` envelope steps; the value after
// each step.
std::vector<int32_t> run(Channel& channel, const Instrument& instrument, int ticks,
                         int key_off_at = -1) {
    std::vector<int32_t> values;
    for (int t = 0; t < ticks; ++t) {
        if (t == key_off_at) channel.envelopes.key_off = 1;
        envelope_step(channel, instrument, EnvelopeKind::volume);
        values.push_back(channel.envelopes.volume.value);
    }
    return values;
}

using Values = std::vector<int32_t>;

TEST(EnvelopeStep, LinearFallInterpolatesAndStopsAtTheLastPoint) {
    ModulationRig rig;
    set_volume_envelope(rig.instrument, {{0, 64}, {10, 0}}, ENVELOPE_ON);
    instrument_reset(rig.channel, rig.sample);
    EXPECT_EQ(run(rig.channel, rig.instrument, 13),
              (Values{64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0, 0, 0}));
    EXPECT_EQ(rig.channel.envelopes.volume.slope, -419430);
    EXPECT_EQ(rig.channel.envelopes.volume.done, 1);
    EXPECT_EQ(rig.channel.envelopes.volume.tick, 10);  // the last point does not advance the tick
}

TEST(EnvelopeStep, SustainHoldsUntilKeyOff) {
    ModulationRig rig;
    set_volume_envelope(rig.instrument, {{0, 0}, {4, 64}, {8, 32}}, ENVELOPE_ON | ENVELOPE_SUSTAIN);
    rig.instrument.volume_sustain = 1;
    instrument_reset(rig.channel, rig.sample);
    EXPECT_EQ(run(rig.channel, rig.instrument, 14, 9),
              (Values{0, 16, 32, 48, 64, 64, 64, 64, 64, 64, 56, 48, 40, 32}));
    EXPECT_EQ(rig.channel.envelopes.volume.done, 1);
}

TEST(EnvelopeStep, LoopReturnsToItsStartBeforeTheEndValueAndSurvivesKeyOff) {
    ModulationRig rig;
    set_volume_envelope(rig.instrument, {{0, 0}, {4, 64}, {8, 32}}, ENVELOPE_ON | ENVELOPE_LOOP);
    rig.instrument.volume_loop_start = 1;
    rig.instrument.volume_loop_end = 2;
    instrument_reset(rig.channel, rig.sample);
    EXPECT_EQ(run(rig.channel, rig.instrument, 17, 10),
              (Values{0, 16, 32, 48, 64, 56, 48, 40, 64, 56, 48, 40, 64, 56, 48, 40, 64}));
    EXPECT_EQ(rig.channel.envelopes.volume.done, 0);
}

TEST(EnvelopeStep, EveryStepRequestsItsUpdateEvenWhenDone) {
    ModulationRig rig;
    rig.instrument.panning_point_count = 1;
    rig.instrument.panning_points[0] = {0, 40};
    rig.instrument.panning_type = ENVELOPE_ON;
    instrument_reset(rig.channel, rig.sample);
    for (int t = 0; t < 3; ++t) {
        rig.channel.flags = 0;
        envelope_step(rig.channel, rig.instrument, EnvelopeKind::panning);
        EXPECT_EQ(rig.channel.flags, UPDATE_PANNING);
        EXPECT_EQ(rig.channel.envelopes.panning.value, 40);
    }
    EXPECT_EQ(rig.channel.envelopes.panning.done, 1);
}

TEST(EnvelopeStep, EqualTicksGiveAFlatSegment) {
    ModulationRig rig;
    set_volume_envelope(rig.instrument, {{0, 64}, {0, 10}, {4, 50}}, ENVELOPE_ON);
    instrument_reset(rig.channel, rig.sample);
    run(rig.channel, rig.instrument, 1);
    EXPECT_EQ(rig.channel.envelopes.volume.slope, 0);
    EXPECT_EQ(rig.channel.envelopes.volume.value, 64);
}

// Counts and loop points beyond the twelve points the record holds.
TEST(EnvelopeStep, OversizedEnvelopesStayWithinTheTwelvePoints) {
    ModulationRig rig;
    for (uint16_t i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
        rig.instrument.volume_points[i] = {i, static_cast<uint16_t>(i * 2)};
    }
    rig.instrument.panning_points[0] = {12, 99};  // what lies just past the points
    rig.instrument.volume_point_count = 40;
    rig.instrument.volume_type = ENVELOPE_ON | ENVELOPE_LOOP;
    rig.instrument.volume_loop_start = 30;
    rig.instrument.volume_loop_end = 5;
    instrument_reset(rig.channel, rig.sample);
    const Values values = run(rig.channel, rig.instrument, 16);
    EXPECT_EQ(values, (Values{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 22, 22, 22, 22}));
    EXPECT_EQ(rig.channel.envelopes.volume.done, 1);
}

TEST(SetEnvelopePosition, PlacesTheEnvelopeInsideOrPastItsSegments) {
    const struct {
        uint32_t position;
        int32_t value;
        int32_t next_value;
        uint8_t done;
    } cases[] = {{5, 32, 25, 0}, {0, 64, 57, 0}, {10, 0, 0, 0}, {200, 0, 0, 1}};
    for (const auto& c : cases) {
        ModulationRig rig;
        set_volume_envelope(rig.instrument, {{0, 64}, {10, 0}}, ENVELOPE_ON);
        instrument_reset(rig.channel, rig.sample);
        run(rig.channel, rig.instrument, 3);
        set_envelope_position(rig.channel, rig.instrument, c.position);
        EXPECT_EQ(rig.channel.envelopes.volume.value, c.value) << c.position;
        EXPECT_EQ(rig.channel.envelopes.volume.done, c.done) << c.position;
        run(rig.channel, rig.instrument, 1);
        EXPECT_EQ(rig.channel.envelopes.volume.value, c.next_value) << c.position;
    }
}

TEST(SetEnvelopePosition, DoesNothingWhileTheEnvelopeIsOff) {
    ModulationRig rig;
    set_volume_envelope(rig.instrument, {{0, 64}, {10, 0}}, 0);
    instrument_reset(rig.channel, rig.sample);
    set_envelope_position(rig.channel, rig.instrument, 5);
    EXPECT_EQ(rig.channel.envelopes.volume.value, 64);
    EXPECT_EQ(rig.channel.envelopes.volume.tick, 0);
}

TEST(Fadeout, ReleasedNoteFadesByTheDoubledFileValueAndStopsAtZero) {
    ModulationRig rig;
    rig.instrument.fadeout = 4096;  // file value 2048
    instrument_reset(rig.channel, rig.sample);
    fadeout_step(rig.channel, rig.instrument);
    EXPECT_EQ(rig.channel.volume.fadeout, 65536);  // key still held
    rig.channel.envelopes.key_off = 1;
    for (int t = 0; t < 15; ++t) fadeout_step(rig.channel, rig.instrument);
    EXPECT_EQ(rig.channel.volume.fadeout, 4096);
    fadeout_step(rig.channel, rig.instrument);
    EXPECT_EQ(rig.channel.volume.fadeout, 0);
    rig.instrument.fadeout = 5000;
    fadeout_step(rig.channel, rig.instrument);
    EXPECT_EQ(rig.channel.volume.fadeout, 0);
}

}  // namespace
}  // namespace tolka
