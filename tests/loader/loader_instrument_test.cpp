// Instruments and samples: header layout, envelopes, loop repair, the three
// data decodings, the wrap frame and the failures.
#include <gtest/gtest.h>

#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

XmSong song_with(std::vector<XmInstrument> instruments) {
    XmSong song;
    song.instruments = std::move(instruments);
    return song;
}

XmInstrument instrument_with(std::vector<XmSample> samples) {
    XmInstrument instrument;
    instrument.samples = std::move(samples);
    return instrument;
}

std::vector<int16_t> frames_of(const Sample& sample, uint32_t count) {
    return std::vector<int16_t>(sample.data, sample.data + count);
}

TEST(LoadInstruments, EmptyShortHeaderIsFollowedByTheNextInstrument) {
    XmInstrument empty;  // 29 bytes: the loader reads 4 too far and seeks back
    XmInstrument second = instrument_with({XmSample::pcm8({1, 2, 3})});
    second.fadeout = 0x123;
    second.vibrato_depth = 9;
    auto state = load_xm(write_xm(song_with({empty, second, empty})));
    ASSERT_EQ(state->song.instrument_count, 3);
    EXPECT_EQ(state->song.instruments[0].samples[0], nullptr);
    const Instrument& loaded = state->song.instruments[1];
    ASSERT_NE(loaded.samples[0], nullptr);
    EXPECT_EQ(frames_of(*loaded.samples[0], 3), (std::vector<int16_t>{256, 512, 768}));
    EXPECT_EQ(loaded.fadeout, 0x246);
    EXPECT_EQ(loaded.vibrato_depth, 9);
}

TEST(LoadInstruments, LongerHeaderIsSkippedToItsDeclaredEnd) {
    XmInstrument first = instrument_with({XmSample::pcm8({5})});
    first.header_size = 300;
    XmInstrument second = instrument_with({XmSample::pcm8({7, 8})});
    second.sample_header_size = 18;  // the name is not in the file
    auto state = load_xm(write_xm(song_with({first, second})));
    EXPECT_EQ(state->song.instruments[0].samples[0]->data[0], 5 * 256);
    EXPECT_EQ(frames_of(*state->song.instruments[1].samples[0], 2),
              (std::vector<int16_t>{7 * 256, 8 * 256}));
}

TEST(LoadInstruments, FadeOutIsDoubledInSixteenBits) {
    for (auto [file, loaded] : {std::pair{0x8000, 0}, {0x4000, 0x8000}, {0xFFFF, 0xFFFE}}) {
        XmInstrument instrument = instrument_with({XmSample::pcm8({0})});
        instrument.fadeout = uint16_t(file);
        auto state = load_xm(write_xm(song_with({instrument})));
        EXPECT_EQ(state->song.instruments[0].fadeout, loaded) << file;
    }
}

TEST(LoadInstruments, EnvelopeIndicesStayWithinTheirPoints) {
    struct Case {
        const char* what;
        std::optional<uint8_t> count;
        uint8_t sustain, loop_start, loop_end;
        uint8_t type;
        uint8_t loaded_count;
        uint8_t loaded_type;
    };
    const uint8_t all = ENVELOPE_ON | ENVELOPE_SUSTAIN | ENVELOPE_LOOP;
    const Case cases[] = {
        {"one point", 1, 0, 0, 0, all, 1, all},
        {"one point, sustain beyond it", 1, 1, 0, 0, all, 1, ENVELOPE_ON | ENVELOPE_LOOP},
        {"zero points", 0, 0, 0, 0, ENVELOPE_ON, 0, 0},
        {"all inside", 4, 3, 1, 3, all, 4, all},
        {"sustain at count", 4, 4, 0, 1, all, 4, ENVELOPE_ON | ENVELOPE_LOOP},
        {"loop end at count", 4, 1, 0, 4, all, 4, ENVELOPE_ON | ENVELOPE_SUSTAIN},
        {"loop start beyond", 4, 1, 9, 2, all, 4, ENVELOPE_ON | ENVELOPE_SUSTAIN},
        {"count 200", 200, 11, 0, 11, all, 12, all},
        {"count 200, index 12", 200, 12, 0, 11, all, 12, ENVELOPE_ON | ENVELOPE_LOOP},
    };
    for (const Case& c : cases) {
        XmEnvelope envelope;
        envelope.points = {{0, 64}, {10, 32}, {20, 16}, {30, 0}};
        envelope.point_count = c.count;
        envelope.sustain = c.sustain;
        envelope.loop_start = c.loop_start;
        envelope.loop_end = c.loop_end;
        envelope.type = c.type;
        XmInstrument instrument = instrument_with({XmSample::pcm8({0})});
        instrument.volume_envelope = envelope;
        instrument.panning_envelope = envelope;
        auto state = load_xm(write_xm(song_with({instrument})));
        const Instrument& loaded = state->song.instruments[0];
        EXPECT_EQ(loaded.volume_point_count, c.loaded_count) << c.what;
        EXPECT_EQ(loaded.volume_type, c.loaded_type) << c.what;
        EXPECT_EQ(loaded.panning_point_count, c.loaded_count) << c.what;
        EXPECT_EQ(loaded.panning_type, c.loaded_type) << c.what;
    }
}

TEST(LoadInstruments, EnvelopePointsAndSampleMapAreKept) {
    XmInstrument instrument = instrument_with({XmSample::pcm8({0}), XmSample::pcm8({1})});
    instrument.volume_envelope.points = {{0, 64}, {300, 2}};
    instrument.panning_envelope.points = {{0, 0}, {5, 60}, {9, 32}};
    instrument.sample_map[95] = 1;
    instrument.sample_map[3] = 17;  // kept; selects no sample later
    auto state = load_xm(write_xm(song_with({instrument})));
    const Instrument& loaded = state->song.instruments[0];
    EXPECT_EQ(loaded.volume_points[1].tick, 300);
    EXPECT_EQ(loaded.volume_points[1].value, 2);
    EXPECT_EQ(loaded.panning_points[1].value, 60);
    EXPECT_EQ(loaded.panning_point_count, 3);
    EXPECT_EQ(loaded.sample_map[95], 1);
    EXPECT_EQ(loaded.sample_map[3], 17);
    EXPECT_EQ(loaded.samples[1]->data[0], 256);
    EXPECT_EQ(loaded.samples[2], nullptr);
}

TEST(LoadSamples, HeaderFieldsAndShortHeaders) {
    XmSample sample = XmSample::pcm8({0, 0});
    sample.volume = 70;  // not clamped
    sample.finetune = -16;
    sample.panning = 200;
    sample.relative_note = -12;
    XmInstrument full = instrument_with({sample});
    auto state = load_xm(write_xm(song_with({full})));
    const Sample& loaded = *state->song.instruments[0].samples[0];
    EXPECT_EQ(loaded.volume, 70);
    EXPECT_EQ(loaded.finetune, -16);
    EXPECT_EQ(loaded.panning, 200);
    EXPECT_EQ(loaded.relative_note, -12);
    EXPECT_EQ(loaded.is_16bit, 0);

    // 14 bytes: type, panning, relative note and packing are not in the file.
    sample.values.clear();
    XmInstrument short_header = instrument_with({sample});
    short_header.sample_header_size = 14;
    state = load_xm(write_xm(song_with({short_header})));
    const Sample& cut = *state->song.instruments[0].samples[0];
    EXPECT_EQ(cut.volume, 70);
    EXPECT_EQ(cut.finetune, -16);
    EXPECT_EQ(cut.panning, 0);
    EXPECT_EQ(cut.relative_note, 0);
}

TEST(LoadSamples, EightBitDeltas) {
    XmSample sample;
    sample.data = std::vector<uint8_t>{0x10, 0x10, 0xE0};
    sample.length_bytes = 3;
    auto state = load_xm(write_xm(song_with({instrument_with({sample})})));
    const Sample& loaded = *state->song.instruments[0].samples[0];
    EXPECT_EQ(frames_of(loaded, 6), (std::vector<int16_t>{4096, 8192, 0, 0, 0, 0}));
}

TEST(LoadSamples, SixteenBitDeltasWrap) {
    const std::vector<int16_t> values = {32767, -32768, -1, 0, 1000};
    auto state = load_xm(write_xm(song_with({instrument_with({XmSample::pcm16(values)})})));
    const Sample& loaded = *state->song.instruments[0].samples[0];
    EXPECT_EQ(loaded.length, 5u);
    EXPECT_EQ(loaded.is_16bit, 1);
    EXPECT_EQ(frames_of(loaded, 5), values);
}

TEST(LoadSamples, SixteenBitOddByteLengthDropsTheLastByte) {
    XmSample first = XmSample::pcm16({100, 200});
    first.length_bytes = 5;  // 2 frames; the 5th byte belongs to the next sample
    first.data = std::vector<uint8_t>{100, 0, 100, 0, 3};
    XmSample second;
    second.length_bytes = 2;
    second.data = std::vector<uint8_t>{4, 5};
    auto state = load_xm(write_xm(song_with({instrument_with({first, second})})));
    const Instrument& loaded = state->song.instruments[0];
    EXPECT_EQ(loaded.samples[0]->length, 2u);
    EXPECT_EQ(frames_of(*loaded.samples[0], 2), (std::vector<int16_t>{100, 200}));
    EXPECT_EQ(frames_of(*loaded.samples[1], 2), (std::vector<int16_t>{3 * 256, 7 * 256}));
}

TEST(LoadSamples, FourBitPackedOddLengthFillsTheFirstGuardFrame) {
    XmSample sample;
    sample.packing = PACKED_4BIT;
    for (int i = 0; i < 16; ++i) sample.packed_table[i] = int8_t(i < 8 ? i : i - 16);
    sample.packed_bytes = {0x21, 0xF3};  // +1 +2 +3 -1
    sample.length_bytes = 3;
    XmSample next = XmSample::pcm8({9});
    auto state = load_xm(write_xm(song_with({instrument_with({sample, next})})));
    const Instrument& loaded = state->song.instruments[0];
    EXPECT_EQ(loaded.samples[0]->length, 3u);
    EXPECT_EQ(frames_of(*loaded.samples[0], 6),
              (std::vector<int16_t>{1 * 256, 3 * 256, 6 * 256, 5 * 256, 0, 0}));
    EXPECT_EQ(loaded.samples[1]->data[0], 9 * 256);
}

TEST(LoadSamples, FourBitRunningValueWrapsInEightBits) {
    XmSample sample;
    sample.packing = PACKED_4BIT;
    sample.packed_table[1] = 100;
    sample.packed_bytes = std::vector<uint8_t>(4, 0x11);
    auto state = load_xm(write_xm(song_with({instrument_with({sample})})));
    const Sample& loaded = *state->song.instruments[0].samples[0];
    EXPECT_EQ(frames_of(loaded, 3), (std::vector<int16_t>{100 * 256, -56 * 256, 44 * 256}));
}

TEST(LoadSamples, LoopRepair) {
    struct Case {
        const char* what;
        uint32_t length, loop_start, loop_length;
        uint8_t type;
        uint32_t start_after, length_after;
        uint8_t type_after;
    };
    const Case cases[] = {
        {"no loop bits", 250, 10, 20, 0, 0, 250, LOOP_NONE},
        {"loop length 0", 250, 10, 0, LOOP_FORWARD, 0, 250, LOOP_NONE},
        {"cut to the end", 250, 100, 200, LOOP_FORWARD, 100, 150, LOOP_FORWARD},
        {"starts past the end", 250, 300, 10, LOOP_FORWARD, 0, 250, LOOP_NONE},
        {"inside", 250, 10, 20, LOOP_PINGPONG, 10, 20, LOOP_PINGPONG},
        {"both bits kept", 250, 10, 20, 3, 10, 20, 3},
        {"empty sample", 0, 0, 5, LOOP_FORWARD, 0, 0, LOOP_NONE},
        {"huge loop length", 250, 10, 0xFFFFFFF0, LOOP_FORWARD, 10, 240, LOOP_FORWARD},
    };
    for (const Case& c : cases) {
        XmSample sample = XmSample::looped(XmSample::pcm8(std::vector<int16_t>(c.length, 1)),
                                           c.type, c.loop_start, c.loop_length);
        auto state = load_xm(write_xm(song_with({instrument_with({sample})})));
        const Sample& loaded = *state->song.instruments[0].samples[0];
        EXPECT_EQ(loaded.loop_start, c.start_after) << c.what;
        EXPECT_EQ(loaded.loop_length, c.length_after) << c.what;
        EXPECT_EQ(loaded.loop_type, c.type_after) << c.what;
    }
}

TEST(LoadSamples, WrapFrameAtTheLoopEnd) {
    std::vector<int16_t> ramp(40);
    for (int i = 0; i < 40; ++i) ramp[i] = int16_t(i * 500);
    struct Case {
        uint8_t type;
        uint32_t start, length;
        int16_t expected;  // data[start + length]
    };
    const Case cases[] = {
        {LOOP_FORWARD, 10, 20, 10 * 500},   // the loop's first frame
        {LOOP_PINGPONG, 10, 20, 29 * 500},  // the loop's last frame
        {3, 10, 20, 30 * 500},              // left as it was
        {LOOP_NONE, 0, 0, 0},               // guard frame at the end stays 0
        {LOOP_FORWARD, 30, 10, 30 * 500},   // loop to the end: into the guard
    };
    for (const Case& c : cases) {
        XmSample sample = XmSample::looped(XmSample::pcm16(ramp), c.type, c.start, c.length);
        auto state = load_xm(write_xm(song_with({instrument_with({sample})})));
        const Sample& loaded = *state->song.instruments[0].samples[0];
        const uint32_t end = loaded.loop_start + loaded.loop_length;
        EXPECT_EQ(loaded.data[end], c.expected) << int(c.type) << " at " << end;
        EXPECT_EQ(loaded.data[41], 0);
        EXPECT_EQ(loaded.data[42], 0);
    }
}

TEST(LoadSamples, Failures) {
    struct Case {
        const char* what;
        void (*change)(XmInstrument&);
        LoadError expected;
    };
    const Case cases[] = {
        {"17 samples", [](XmInstrument& i) { i.samples.resize(17); }, LoadError::too_many_samples},
        {"16 samples", [](XmInstrument& i) { i.samples.resize(16); }, LoadError::none},
        {"count word 0x0101", [](XmInstrument& i) { i.sample_count = 0x0101; }, LoadError::none},
        {"header size 41", [](XmInstrument& i) { i.sample_header_size = 41; },
         LoadError::sample_header_size},
        {"header size 41, no samples",
         [](XmInstrument& i) {
             i.samples.clear();
             i.header_size = 263;
             i.sample_header_size = 41;
         },
         LoadError::none},
        {"2^22 frames", [](XmInstrument& i) { i.samples[0].length_bytes = 1u << 22; },
         LoadError::sample_too_long},
        {"2^22 - 1 frames", [](XmInstrument& i) { i.samples[0].length_bytes = (1u << 22) - 1; },
         LoadError::none},
        {"2^23 bytes of 16-bit",
         [](XmInstrument& i) {
             i.samples[0].is_16bit = true;
             i.samples[0].length_bytes = 1u << 23;
         },
         LoadError::sample_too_long},
        // Once refused for memory after allocating it: the length is checked first.
        {"2^31 frames", [](XmInstrument& i) { i.samples[0].length_bytes = 0x80000000u; },
         LoadError::sample_too_long},
    };
    for (const Case& c : cases) {
        XmInstrument instrument = instrument_with({XmSample::pcm8({1, 2})});
        c.change(instrument);
        LoadError error;
        auto state = try_load_xm(write_xm(song_with({instrument})), error);
        EXPECT_EQ(error, c.expected) << c.what;
        EXPECT_EQ(state->heap == nullptr, error != LoadError::none) << c.what;
    }
}

TEST(LoadSamples, CutOffFileLoadsWithSilentFrames) {
    XmSample sample = XmSample::pcm8(std::vector<int16_t>(1000, 50));
    std::vector<uint8_t> bytes = write_xm(song_with({instrument_with({sample})}));
    bytes.resize(bytes.size() - 990);  // ten bytes of data left: all 50
    auto state = load_xm(bytes);
    const Sample& loaded = *state->song.instruments[0].samples[0];
    EXPECT_EQ(loaded.data[9], 50 * 256);
    EXPECT_EQ(loaded.data[10], 50 * 256);  // deltas of 0 from here on
    EXPECT_EQ(loaded.data[999], 50 * 256);
}

TEST(LoadInstruments, SongWithoutInstrumentsLoads) {
    XmSong song;
    song.patterns[0].set(0, 0, {49, 1, 0, 0, 0});
    auto state = load_xm(write_xm(song));
    EXPECT_EQ(state->song.instrument_count, 0);
    EXPECT_EQ(state->song.pattern_table[0].cells[0].instrument, 0);
    EXPECT_EQ(empty_instrument.samples[0], nullptr);
    EXPECT_EQ(empty_instrument.volume_type, 0);
}

}  // namespace
}  // namespace tolka
