// The tracker profile on tiny songs stepped tick by tick: one table of
// cases per family of behaviours in which it differs from the classic one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/rules/rule_sets.h"
#include "tests/sequencer/song_rig.h"

namespace tolka {
namespace {

constexpr uint8_t C4 = 49;  // note index 48: linear period 4608
constexpr uint8_t KEY_OFF = 97;
constexpr uint8_t EXTENDED = 0xE;
constexpr uint8_t FX_A = 0x0A;
constexpr uint8_t FX_C = 0x0C;
constexpr uint8_t FX_K = 0x14;
constexpr uint8_t FX_R = 0x1B;
constexpr uint8_t FX_T = 0x1D;

struct TrackerRun : SongRun {
    explicit TrackerRun(const XmSong& song) : SongRun(song) {
        choose_rule_set(*state, PlaybackProfile::tracker);
    }

    // `field` of channel 0 after each of `steps` ticks.
    std::vector<int32_t> trace_field(int steps, const std::function<int32_t(Channel&)>& field) {
        std::vector<int32_t> values;
        for (int i = 0; i < steps; ++i) {
            step();
            values.push_back(field(channel()));
        }
        return values;
    }
};

XmSong song_with(uint16_t speed, const std::vector<std::pair<uint16_t, XmCell>>& rows,
                 XmInstrument instrument = plain_instrument()) {
    XmSong song;
    song.speed = speed;
    song.patterns[0].rows = 8;
    song.instruments.push_back(std::move(instrument));
    for (const auto& [row, cell] : rows) song.patterns[0].set(row, 0, cell);
    return song;
}

XmInstrument tuned_instrument(int8_t finetune, int8_t relative_note) {
    XmInstrument instrument = plain_instrument();
    instrument.samples[0].finetune = finetune;
    instrument.samples[0].relative_note = relative_note;
    return instrument;
}

struct TraceCase {
    std::string name;
    XmSong song;
    int steps;
    std::function<int32_t(Channel&)> field;
    std::vector<int32_t> expected;
};

void check(const std::vector<TraceCase>& cases) {
    for (const TraceCase& c : cases) {
        TrackerRun run(c.song);
        EXPECT_EQ(run.trace_field(c.steps, c.field), c.expected) << c.name;
    }
}

int32_t volume(Channel& c) {
    return c.volume.value;
}
int32_t period(Channel& c) {
    return c.pitch.period;
}
int32_t period_offset(Channel& c) {
    return c.pitch.offset;
}
int32_t sounding(Channel& c) {
    return c.voice->sample != nullptr ? 1 : 0;
}
int32_t triggered(Channel& c) {
    return (c.flags & UPDATE_TRIGGER) != 0 ? 1 : 0;
}
int32_t heard_volume(Channel& c) {
    return c.voice->volume > 0 ? 1 : 0;
}

XmInstrument enveloped_instrument() {
    XmInstrument instrument = plain_instrument();
    instrument.volume_envelope = {{{0, 64}, {100, 64}}, {}, 0, 0, 0, ENVELOPE_ON};
    return instrument;
}

XmInstrument faded_instrument(uint16_t fadeout) {
    XmInstrument instrument = plain_instrument();
    instrument.fadeout = fadeout;
    return instrument;
}

TEST(TrackerProfile, KeyOff) {
    check({
        // Without a volume envelope the volume drops to 0; a volume in the
        // column on a later row is heard again.
        {"cut, then volume",
         song_with(2, {{0, {C4, 1, 0, 0, 0}}, {1, {KEY_OFF, 0, 0, 0, 0}}, {2, {0, 0, 0x40, 0, 0}}}),
         6,
         volume,
         {50, 50, 0, 0, 48, 48}},
        {"heard again",
         song_with(2, {{0, {C4, 1}}, {1, {KEY_OFF}}, {2, {0, 0, 0x40}}}),
         6,
         heard_volume,
         {1, 1, 0, 0, 1, 1}},
        // ... until the fade-out (16384 a tick here) has run down.
        {"heard again until faded",
         song_with(3,
                   {{0, {C4, 1, 0x10}}, {1, {KEY_OFF, 0, 0, 0xA, 0xF0}}, {2, {0, 0, 0, 0xA, 0xF0}}},
                   faded_instrument(8192)),
         9,
         heard_volume,
         {0, 0, 0, 0, 1, 1, 0, 0, 0}},
        // With a volume envelope the key-off only releases it.
        {"envelope",
         song_with(2, {{0, {C4, 1}}, {1, {KEY_OFF}}}, enveloped_instrument()),
         4,
         volume,
         {50, 50, 50, 50}},
        // A key-off beside an instrument fades at the sample's volume.
        {"with instrument",
         song_with(2, {{0, {C4, 1, 0x20}}, {1, {KEY_OFF, 1}}}),
         4,
         volume,
         {16, 16, 50, 50}},
        // ... and its envelope and fade-out go on from where they were.
        {"with instrument, envelope goes on",
         song_with(2, {{0, {C4, 1}}, {1, {KEY_OFF, 1}}}, enveloped_instrument()),
         4,
         [](Channel& c) { return c.envelopes.volume.tick; },
         {1, 2, 3, 4}},
        // K00 is a key-off in place of the note beside it; K02 keys off on tick 2.
        {"K00 drops the note",
         song_with(3, {{0, {C4, 1}}, {1, {C4 + 12, 1, 0, FX_K, 0}}}),
         6,
         period,
         {4608, 4608, 4608, 4608, 4608, 4608}},
        {"K02 on its tick", song_with(4, {{0, {C4, 1, 0, FX_K, 2}}}), 4, volume, {50, 50, 0, 0}},
    });
}

XmInstrument with_envelopes(XmEnvelope volume, XmEnvelope panning = {}) {
    XmInstrument instrument = plain_instrument();
    instrument.volume_envelope = std::move(volume);
    instrument.panning_envelope = std::move(panning);
    return instrument;
}

int32_t volume_envelope(Channel& c) {
    return c.envelopes.volume.value;
}
int32_t panning_envelope(Channel& c) {
    return c.envelopes.panning.value;
}

TEST(TrackerProfile, Envelopes) {
    constexpr uint8_t ON = ENVELOPE_ON;
    constexpr uint8_t SUSTAIN = ENVELOPE_SUSTAIN;
    constexpr uint8_t LOOP = ENVELOPE_LOOP;
    constexpr uint8_t FX_L = 0x15;
    // Sustain on the loop's end (point 2), loop back to point 1.
    const XmEnvelope sustained_loop{
        {{0, 64}, {2, 0}, {4, 64}, {6, 0}}, {}, 2, 1, 2, ON | SUSTAIN | LOOP};
    const XmEnvelope sustain_at_1{{{0, 32}, {1, 0}, {3, 64}}, {}, 1, 0, 0, ON | SUSTAIN};
    const XmEnvelope falling{{{0, 64}, {4, 0}}, {}, 0, 0, 0, ON};
    const XmEnvelope held_falling{{{0, 64}, {4, 0}}, {}, 0, 0, 0, ON | SUSTAIN};
    const XmEnvelope late_sustain{{{0, 32}, {4, 0}, {6, 64}}, {}, 1, 0, 0, ON | SUSTAIN};
    check({
        // While the key is held the loop's end jumps back even where the
        // sustain point lies ...
        {"sustain at the loop's end, held",
         song_with(4, {{0, {C4, 1}}}, with_envelopes(sustained_loop)),
         8,
         volume_envelope,
         {64, 32, 0, 32, 0, 32, 0, 32}},
        // ... released on that point, the envelope runs on past the loop.
        {"sustain at the loop's end, released",
         song_with(4, {{0, {C4, 1}}, {1, {KEY_OFF}}}, with_envelopes(sustained_loop)),
         8,
         volume_envelope,
         {64, 32, 0, 32, 64, 32, 0, 0}},
        // A key-off sets a held volume envelope's count back: the sustain
        // point is met again on the key-off's tick and left from there.
        {"volume sustain released",
         song_with(4, {{0, {C4, 1}}, {1, {KEY_OFF}}}, with_envelopes(sustain_at_1)),
         8,
         volume_envelope,
         {32, 0, 0, 0, 0, 32, 64, 64}},
        // A panning envelope that has reached its sustain point before the
        // key-off stays there ...
        {"panning sustain reached before the key-off",
         song_with(4, {{0, {C4, 1}}, {1, {KEY_OFF}}}, with_envelopes({}, sustain_at_1)),
         8,
         panning_envelope,
         {32, 0, 0, 0, 0, 0, 0, 0}},
        // ... but one that reaches it on the key-off's tick goes on.
        {"panning sustain reached on the key-off's tick",
         song_with(4, {{0, {C4, 1}}, {1, {KEY_OFF}}}, with_envelopes({}, late_sustain)),
         8,
         panning_envelope,
         {32, 24, 16, 8, 0, 32, 64, 64}},
        // K01 releases the held point on tick 1 itself: the fall is heard
        // from tick 2.
        {"K01 releases on its tick",
         song_with(4, {{0, {C4, 1, 0, FX_K, 1}}}, with_envelopes(held_falling)),
         4,
         volume_envelope,
         {64, 64, 48, 32}},
        // Lxx on a sustain point holds there; between points the envelope
        // goes on from the value at xx.
        {"L00 on the sustain point",
         song_with(4, {{0, {C4, 1, 0, FX_L, 0}}}, with_envelopes(held_falling)),
         4,
         volume_envelope,
         {64, 64, 64, 64}},
        {"L02 between points",
         song_with(4, {{0, {C4, 1, 0, FX_L, 2}}}, with_envelopes(falling)),
         4,
         volume_envelope,
         {32, 16, 0, 0}},
        // L moves the panning envelope only when the volume envelope has its
        // sustain flag.
        {"L02 and the panning envelope",
         song_with(4, {{0, {C4, 1, 0, FX_L, 2}}}, with_envelopes(held_falling, falling)),
         2,
         panning_envelope,
         {32, 16}},
        {"L02 leaves the panning envelope",
         song_with(4, {{0, {C4, 1, 0, FX_L, 2}}}, with_envelopes(falling, falling)),
         2,
         panning_envelope,
         {64, 48}},
    });
}

// Instrument 1 fades by 2048 a tick; instrument 2 plays its sample an
// octave up and does not fade.
XmSong two_instrument_song(const std::vector<std::pair<uint16_t, XmCell>>& rows) {
    XmSong song = song_with(1, rows, faded_instrument(1024));
    song.instruments.push_back(tuned_instrument(0, 12));
    return song;
}

TEST(TrackerProfile, InstrumentBesideKeyOff) {
    // A key-off beside instrument 2 leaves the playing sample; a later note
    // without a number plays instrument 2's sample with instrument 1's
    // settings (its fade-out goes on).
    const XmSong song = two_instrument_song({{0, {C4, 1}}, {1, {KEY_OFF, 2}}, {2, {C4}}});
    check({
        {"the new sample", song, 3, period, {4608, 4608, 4608 - 12 * 64}},
        {"the old fade-out",
         song,
         3,
         [](Channel& c) { return c.volume.fadeout; },
         {65536, 65536 - 2048, 65536 - 4096}},
        // K00 forgets the number beside it.
        {"K00",
         two_instrument_song({{0, {C4, 1}}, {1, {0, 2, 0, FX_K, 0}}, {2, {C4}}}),
         3,
         period,
         {4608, 4608, 4608}},
    });
}

TEST(TrackerProfile, SeparateMemories) {
    check({
        // 2xx has its own memory: 200 after 104 slides by nothing.
        {"1xx and 2xx",
         song_with(2, {{0, {C4, 1, 0, 1, 4}}, {1, {0, 0, 0, 2, 0}}}),
         4,
         period,
         {4608, 4592, 4592, 4592}},
        // EA and EB each have their own: EB0 after EA2 slides by nothing.
        {"EAx and EBx",
         song_with(1, {{0, {C4, 1, 0, EXTENDED, 0xA2}}, {1, {0, 0, 0, EXTENDED, 0xB0}}}),
         2,
         volume,
         {52, 52}},
    });
}

TEST(TrackerProfile, Modulation) {
    check({
        // Vibrato: nothing on tick 0; the first half of the wave lowers the
        // pitch (a negative linear offset) by sine x depth / 32.
        {"vibrato 48F",
         song_with(4, {{0, {C4, 1, 0, 4, 0x8F}}}),
         4,
         period_offset,
         {0, 0, -(180 * 15 / 32), -(255 * 15 / 32)}},
        // The column's vibrato runs on the later ticks with its own depth.
        {"column vibrato",
         song_with(3, {{0, {C4, 1, 0xA8}}, {1, {0, 0, 0xBF}}}),
         6,
         period_offset,
         {0, 0, 0, 0, 0, -(180 * 15 / 32)}},
        // The column's vibrato leaves the pitch where it was on the rows
        // after it, until a note; the effect's vibrato does not.
        {"column vibrato holds",
         song_with(3, {{0, {C4, 1, 0xA8}}, {1, {0, 0, 0xBF}}, {2, {}}, {3, {C4}}}),
         12,
         period_offset,
         {0, 0, 0, 0, 0, -(180 * 15 / 32), -(180 * 15 / 32), -(180 * 15 / 32), -(180 * 15 / 32), 0,
          0, 0}},
        // Tick 0 of a vibrato row that goes on keeps the last tick's pitch.
        {"effect vibrato holds into its next row",
         song_with(3, {{0, {C4, 1, 0, 4, 0x8F}}, {1, {0, 0, 0, 4, 0}}}),
         5,
         period_offset,
         {0, 0, -(180 * 15 / 32), -(180 * 15 / 32), -(255 * 15 / 32)}},
        {"effect vibrato ends with its row",
         song_with(3, {{0, {C4, 1, 0, 4, 0x8F}}, {1, {}}}),
         4,
         period_offset,
         {0, 0, -(180 * 15 / 32), 0}},
        // The ramp lowers the pitch in the first half of its wave, as the
        // sine does.
        {"vibrato ramp",
         song_with(4, {{0, {C4, 1, 0, EXTENDED, 0x41}}, {1, {0, 0, 0, 4, 0x8F}}}),
         8,
         period_offset,
         {0, 0, 0, 0, 0, 0, -(64 * 15 / 32), -(128 * 15 / 32)}},
        // Tremolo (depth sine x 15 / 64): tick 0 of a row that goes on keeps
        // the last tick's; where it ends the volume stays there (at most 64).
        {"tremolo",
         song_with(3, {{0, {C4, 1, 0, 7, 0x8F}}, {1, {0, 0, 0, 7, 0}}, {2, {}}}),
         7,
         [](Channel& c) { return c.volume.value + c.volume.offset; },
         {50, 50, 92, 92, 109, 92, 64}},
        // Arpeggio counts the ticks down from the row's end: y, x, 0, y, x.
        {"arpeggio 037",
         song_with(6, {{0, {C4, 1, 0, 0, 0x37}}}),
         6,
         period_offset,
         {0, 7 * 64, 3 * 64, 0, 7 * 64, 3 * 64}},
        // Past the keyboard an arpeggio plays note 96 untuned (period 1536) ...
        {"arpeggio clamp",
         song_with(3, {{0, {C4 + 45, 1, 0, 0, 0x0C}}}),
         3,
         period_offset,
         {0, 3 * 64, 0}},
        // ... but reaches note 96 itself with a finetune below it (-32:
        // 1552 from 1744).
        {"arpeggio to note 96 with a finetune",
         song_with(3, {{0, {C4 + 45, 1, 0, 0, 0x03}}}, tuned_instrument(-32, 0)),
         3,
         period_offset,
         {0, 192, 0}},
        // From note 110 (relative note 36) down to the ceiling it is heard
        // at 133808 Hz, though period and offset add up below zero.
        {"arpeggio from above the keyboard",
         song_with(3, {{0, {75, 1, 0, 0, 0x33}}}, tuned_instrument(0, 36)),
         3,
         [](Channel& c) { return static_cast<int32_t>(c.voice->step_int); },
         {6, 2, 2}},
        // The step without a note plays the slid period as it is (E11 has
        // slid it to 4604); the others start from its nearest semitone.
        {"arpeggio after a slide",
         song_with(4, {{0, {C4, 1, 0, EXTENDED, 0x11}}, {1, {0, 0, 0, 0, 0x37}}}),
         8,
         period_offset,
         {0, 0, 0, 0, 0, 0, 444, 188}},
    });
}

// How far channel 0's heard left gain has ramped `frames` into tick `tick`
// (counted from 0, the ticks before mixed whole), in percent of the way from
// where the tick found it to the volume the tick set: for each entry of
// `frames` in turn. A song at 125 BPM has ticks of 960 frames.
std::vector<int32_t> ramp_progress(const XmSong& song, PlaybackProfile profile, int tick,
                                   const std::vector<int32_t>& frames) {
    SongRun run(song);
    choose_rule_set(*run.state, profile);
    for (int i = 0; i < tick; ++i) {
        run.step();
        mix_voices(*run.state, 0, run.state->samples_per_tick);
    }
    const Voice* before = run.channel().voice;
    const int64_t from = before->current_left;
    run.step();
    const Voice& voice = *run.channel().voice;
    // A new note ramps its own voice in from silence.
    const int64_t start = &voice == before ? from : 0;
    const int64_t distance = 128 * int64_t{voice.target_left} - start;
    std::vector<int32_t> progress;
    int32_t mixed = 0;
    for (int32_t frame : frames) {
        mix_voices(*run.state, 0, frame - mixed);
        mixed = frame;
        progress.push_back(
            distance == 0 ? -1
                          : static_cast<int32_t>((voice.current_left - start) * 100 / distance));
    }
    return progress;
}

XmInstrument fading_instrument() {
    XmInstrument instrument = plain_instrument();
    instrument.volume_envelope = {{{0, 64}, {2, 0}}, {}, 0, 0, 0, ENVELOPE_ON};
    return instrument;
}

TEST(TrackerProfile, VolumeRamps) {
    struct Case {
        std::string name;
        XmSong song;
        int tick;
        std::vector<int32_t> frames;
        std::vector<int32_t> progress;
        PlaybackProfile profile = PlaybackProfile::tracker;
    };
    const XmSong set_to_zero = song_with(2, {{0, {C4, 1}}, {1, {0, 0, 0x10}}});
    const std::vector<Case> cases = {
        // What slides, envelopes and fade-outs change is heard across the
        // whole tick: halfway at its middle, arriving as it ends.
        {"volume slide",
         song_with(3, {{0, {C4, 1, 0, FX_A, 0x08}}}),
         1,
         {240, 480, 960},
         {25, 50, 100}},
        // An envelope reaching 0 is still heard in that tick.
        {"envelope to 0",
         song_with(3, {{0, {C4, 1}}}, fading_instrument()),
         2,
         {480, 959, 960},
         {50, 99, 100}},
        // A set volume or panning, a key-off that silences, tremor and a
        // note are heard within 5 ms (240 frames).
        {"column sets volume 0", set_to_zero, 2, {120, 240, 480}, {50, 100, 100}},
        {"Cxx", song_with(2, {{0, {C4, 1}}, {1, {0, 0, 0, FX_C, 0x10}}}), 2, {120, 240}, {50, 100}},
        {"key-off without envelope",
         song_with(2, {{0, {C4, 1}}, {1, {KEY_OFF}}}),
         2,
         {120, 240},
         {50, 100}},
        {"tremor mutes", song_with(3, {{0, {C4, 1, 0, FX_T, 0x00}}}), 2, {120, 240}, {50, 100}},
        {"instrument without a note",
         song_with(3, {{0, {C4, 1, 0x10}}, {1, {0, 1}}}),
         3,
         {120, 240},
         {50, 100}},
        // The channel's volume stays; what is heard comes back.
        {"instrument ends tremor's mute",
         song_with(3, {{0, {C4, 1, 0, FX_T, 0x00}}, {1, {0, 1}}}),
         3,
         {120, 240},
         {50, 100}},
        {"new note", song_with(2, {{0, {C4, 1}}}), 0, {120, 240}, {50, 100}},
        // The classic mixer ramps every change over 128 frames.
        {"described", set_to_zero, 2, {64, 128}, {50, 100}, PlaybackProfile::classic},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ramp_progress(c.song, c.profile, c.tick, c.frames), c.progress) << c.name;
    }
}

TEST(TrackerProfile, TremorCountsFromTheNextTick) {
    // T12: heard for 2 ticks, silent for 3, counted from tick 1; tick 0 of
    // the next row keeps the silence.
    XmSong song = song_with(6, {{0, {C4, 1, 0, FX_T, 0x12}}, {1, {0, 0, 0, FX_T, 0}}});
    TrackerRun run(song);
    EXPECT_EQ(run.trace_field(8, heard_volume), (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 1}));
}

TEST(TrackerProfile, Notes) {
    XmInstrument high = plain_instrument();
    high.samples[0].relative_note = 48;
    check({
        // ED0 plays the note at once; ED2 on tick 2, without retriggering after.
        {"ED0", song_with(3, {{0, {C4, 1, 0, EXTENDED, 0xD0}}}), 3, sounding, {1, 1, 1}},
        {"ED2", song_with(4, {{0, {C4, 1, 0, EXTENDED, 0xD2}}}), 4, sounding, {0, 0, 1, 1}},
        // A delayed note without an instrument keeps the channel's volume.
        {"ED without instrument",
         song_with(3, {{0, {C4, 1, 0x20}}, {1, {C4, 0, 0, EXTENDED, 0xD1}}}),
         6,
         volume,
         {16, 16, 16, 16, 16, 16}},
        // E90 starts the note again on tick 0, without a note in the cell.
        {"E90",
         song_with(2, {{0, {C4, 1}}, {1, {0, 0, 0, EXTENDED, 0x90}}}),
         4,
         triggered,
         {1, 0, 1, 0}},
        // A delay at or beyond the speed never plays its cell.
        {"ED beyond the speed",
         song_with(3, {{0, {C4, 1, 0, EXTENDED, 0xD3}}}),
         3,
         sounding,
         {0, 0, 0}},
        // E5y beside a note tunes that note (E50: 128 below, 64 periods).
        {"E50 beside a note",
         song_with(1, {{0, {C4, 1, 0, EXTENDED, 0x50}}, {1, {C4, 1}}}),
         2,
         period,
         {4608 + 64, 4608}},
        // A later note without E5y takes the sample's finetune again ...
        {"E50, then a note alone",
         song_with(1, {{0, {C4, 1, 0, EXTENDED, 0x50}}, {1, {C4}}}),
         2,
         period,
         {4608 + 64, 4608}},
        // ... but a tone portamento's note keeps E5y's, also past an
        // instrument number without a note.
        {"E50, then a tone portamento",
         song_with(1, {{0, {C4, 1, 0, EXTENDED, 0x50}}, {1, {0, 1}}, {2, {C4, 0, 0, 3, 0xFF}}}),
         3,
         [](Channel& c) { return c.pitch.porta_target; },
         {0, 0, 4608 + 64}},
        // A note whose real note passes the range is dropped.
        {"note range",
         song_with(1, {{0, {C4, 1}}, {1, {C4 + 30, 1}}}, high),
         2,
         period,
         {4608 - 64 * 48, 4608 - 64 * 48}},
        // One below the range starts the sample again at the channel's old
        // pitch; on a channel no note has tuned, at no speed at all.
        {"below the range, after a note",
         song_with(1, {{0, {2, 1}}, {1, {1, 1}}}, tuned_instrument(0, -1)),
         2,
         [](Channel& c) { return c.pitch.period * 10 + triggered(c); },
         {76801, 76801}},
        {"below the range, untuned channel",
         song_with(1, {{0, {1, 1}}}, tuned_instrument(0, -1)),
         1,
         [](Channel& c) {
             return sounding(c) * 10 + static_cast<int32_t>(c.voice->step_int | c.voice->step_frac);
         },
         {10}},
    });
}

TEST(TrackerProfile, MultiRetrig) {
    check({
        // R03 counts per channel from tick 0: the note starts again every
        // third tick.
        {"R03", song_with(6, {{0, {C4, 1, 0, FX_R, 0x03}}}), 6, triggered, {1, 0, 1, 0, 0, 1}},
        // A volume set in the column keeps tick 0 out of the count.
        {"beside a volume",
         song_with(6, {{0, {C4, 1, 0x50, FX_R, 0x03}}}),
         6,
         triggered,
         {1, 0, 0, 1, 0, 0}},
        // The count goes on across rows and notes ...
        {"across a note",
         song_with(
             2, {{0, {C4, 1, 0, FX_R, 0x03}}, {1, {C4, 0, 0, FX_R, 0}}, {2, {0, 0, 0, FX_R, 0}}}),
         6,
         triggered,
         {1, 0, 1, 0, 0, 1}},
        // ... an instrument number starts it again, beside a key-off it does not.
        {"instrument",
         song_with(2, {{0, {C4, 1, 0, FX_R, 0x03}}, {1, {0, 1, 0, FX_R, 0}}}),
         4,
         triggered,
         {1, 0, 0, 0}},
        {"key-off and instrument",
         song_with(2, {{0, {C4, 1, 0, FX_R, 0x03}}, {1, {KEY_OFF, 1, 0, FX_R, 0}}}),
         4,
         triggered,
         {1, 0, 1, 0}},
        // x halves the volume on each retrigger; a volume in the column
        // takes its place.
        {"R72", song_with(3, {{0, {C4, 1, 0, FX_R, 0x72}}}), 3, volume, {50, 25, 25}},
        {"R72 beside a volume",
         song_with(3, {{0, {C4, 1, 0x30, FX_R, 0x72}}}),
         3,
         volume,
         {32, 32, 32}},
    });
}

TEST(TrackerProfile, ColumnPanSlides) {
    constexpr uint8_t FX_P = 0x19;
    auto panning = [](Channel& c) { return c.panning.value; };
    check({
        // The column's pan slides have no memory and skip tick 0; left
        // with 0 sends the panning hard left, right with 0 does nothing.
        {"left 0", song_with(3, {{0, {C4, 1, 0xD0}}}), 3, panning, {100, 0, 0}},
        {"right 0", song_with(3, {{0, {C4, 1, 0xE0}}}), 3, panning, {100, 100, 100}},
        // The column comes before the effect: Pxy slides from where it left
        // the panning, every tick.
        {"left 0 beside P50",
         song_with(3, {{0, {C4, 1, 0xD0, FX_P, 0x50}}}),
         3,
         panning,
         {100, 5, 5}},
        {"right 0 beside P05",
         song_with(3, {{0, {C4, 1, 0xE0, FX_P, 0x05}}}),
         3,
         panning,
         {100, 95, 90}},
    });
}

TEST(TrackerProfile, PortamentoDownWrapsAt16Bits) {
    // 2FF slides 1020 a tick, 30 ticks a row: the 60th slide from 4608
    // passes 65535 and wraps around to 272.
    XmSong song = song_with(31, {{0, {C4, 1, 0, 2, 0xFF}}, {1, {0, 0, 0, 2, 0xFF}}});
    TrackerRun run(song);
    const std::vector<int32_t> periods = run.trace_field(62, period);
    EXPECT_EQ(periods[60], 4608 + 59 * 1020);
    EXPECT_EQ(periods[61], 4608 + 60 * 1020 - 65536);
}

// A 512-frame sample whose forward loop ends at `loop_end`.
XmInstrument long_looped_instrument(uint32_t loop_end) {
    XmInstrument instrument = plain_instrument();
    instrument.samples[0] =
        XmSample::looped(XmSample::pcm8(std::vector<int16_t>(512, 40)), LOOP_FORWARD, 0, loop_end);
    return instrument;
}

TEST(TrackerProfile, Portamento) {
    const XmCell offset_256 = {C4, 1, 0, 9, 0x01};
    check({
        // 901 is 256 frames: a note starts only where that lies before the
        // loop's end (the sample's end without a loop), not merely inside
        // the sample.
        {"sample offset past the end stops", song_with(1, {{0, offset_256}}), 1, sounding, {0}},
        {"sample offset past the loop's end stops",
         song_with(1, {{0, offset_256}}, long_looped_instrument(128)),
         1,
         sounding,
         {0}},
        {"sample offset inside the loop plays",
         song_with(1, {{0, offset_256}}, long_looped_instrument(300)),
         1,
         sounding,
         {1}},
        // Tone portamento toward a note above, speed 0x10: 64 per tick.
        {"tone portamento",
         song_with(3, {{0, {C4, 1}}, {1, {C4 + 1, 0, 0, 3, 0x10}}}),
         6,
         period,
         {4608, 4608, 4608, 4608, 4608 - 64, 4608 - 64}},
        // Reached from the lower pitch, the slide turns: after a portamento
        // down, 301 lands on the target at once instead of sliding to it.
        {"direction after reaching the target",
         song_with(2, {{0, {C4, 1}},
                       {1, {C4 + 1, 0, 0, 3, 0xFF}},
                       {2, {0, 0, 0, 2, 0x08}},
                       {3, {0, 0, 0, 3, 0x01}}}),
         8,
         period,
         {4608, 4608, 4608, 4544, 4544, 4576, 4576, 4544}},
        // Beside a note delay the column's portamento slides on with its old
        // speed and target; the delayed note starts without it.
        {"column portamento beside a note delay",
         song_with(4,
                   {{0, {C4 + 4, 1}}, {1, {C4, 0, 0xF1}}, {2, {C4 + 4, 1, 0xFF, EXTENDED, 0xD2}}}),
         12,
         period,
         {4352, 4352, 4352, 4352, 4352, 4416, 4480, 4544, 4544, 4608, 4352, 4416}},
        // Glissando rounds the heard pitch to the nearest semitone (24 a tick:
        // 4584 is heard as 4608, 4560 as 4544), on tick 0 too.
        {"glissando",
         song_with(
             3,
             {{0, {C4, 1, 0, EXTENDED, 0x31}}, {1, {C4 + 1, 0, 0, 3, 0x06}}, {2, {0, 0, 0, 3, 0}}}),
         8,
         period_offset,
         {0, 0, 0, 0, -24, 16, 16, 0}},
        // Half-way between two semitones (32 a tick: 4576) the lower one is heard.
        {"glissando half-way",
         song_with(
             3,
             {{0, {C4, 1, 0, EXTENDED, 0x31}}, {1, {C4 + 1, 0, 0, 3, 0x08}}, {2, {0, 0, 0, 3, 0}}}),
         6,
         period_offset,
         {0, 0, 0, 0, -32, 0}},
    });
}

// Songs of two patterns (orders 0, 1) of `rows` rows each, at speed 1, so
// that every step is a row.
XmSong two_patterns(uint16_t rows, const std::vector<std::tuple<int, uint16_t, XmCell>>& cells) {
    XmSong song;
    song.speed = 1;
    song.orders = {0, 1};
    song.patterns = {XmPattern{}, XmPattern{}};
    for (XmPattern& pattern : song.patterns) pattern.rows = rows;
    song.instruments.push_back(plain_instrument());
    for (const auto& [pattern, row, cell] : cells) song.patterns[pattern].set(row, 0, cell);
    return song;
}

struct FlowCase {
    std::string name;
    XmSong song;
    std::vector<std::pair<int32_t, int32_t>> rows;  // (order, row) of each step
};

TEST(TrackerProfile, PatternFlow) {
    const std::vector<FlowCase> cases = {
        // After a loop that jumped, the next pattern starts at the loop's row.
        {"loop row carried",
         two_patterns(4, {{0, 1, {0, 0, 0, EXTENDED, 0x60}}, {0, 2, {0, 0, 0, EXTENDED, 0x61}}}),
         {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {0, 0}}},
        // A break to the next pattern starts where it says, and uses up the
        // carried row: the pattern after it starts at row 0.
        {"break uses it up",
         two_patterns(4, {{0, 1, {0, 0, 0, EXTENDED, 0x60}},
                          {0, 2, {0, 0, 0, EXTENDED, 0x61}},
                          {0, 3, {0, 0, 0, 0xD, 0x02}}}),
         {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {0, 0}}},
        // A break to a row that the next pattern does not have plays it as
        // an empty row, then the pattern after it.
        {"missing row",
         two_patterns(2, {{0, 0, {0, 0, 0, 0xD, 0x05}}}),
         {{0, 0}, {1, 5}, {0, 0}, {1, 5}}},
    };
    for (const FlowCase& c : cases) {
        TrackerRun run(c.song);
        std::vector<std::pair<int32_t, int32_t>> rows;
        for (const Position& p : run.trace(static_cast<int>(c.rows.size()))) {
            rows.emplace_back(p.order, p.row);
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// The row past a pattern's end is silent: the note before it is keyed on,
// no cell of another row plays in it.
TEST(TrackerProfile, MissingRowIsEmpty) {
    XmSong song = two_patterns(2, {{0, 0, {C4, 1, 0, 0xD, 0x05}}, {1, 0, {C4 + 12, 1}}});
    TrackerRun run(song);
    run.trace(2);  // order 0 row 0 (the note), order 1 row 5
    EXPECT_EQ(run.state->row, 5);
    EXPECT_EQ(run.channel().note.index, C4 - 1);  // row 0's note of pattern 1 did not play
}

}  // namespace
}  // namespace tolka
