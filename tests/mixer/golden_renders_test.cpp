// Golden renders: small songs that together use every effect and volume
// column command, both period tables, forward and ping-pong loops, one-shot
// samples and envelopes. The checksum of their first 200 blocks is pinned,
// so any change of the player's output shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "tests/support/test_instruments.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

constexpr int GOLDEN_BLOCKS = 200;
constexpr uint8_t KEY_OFF = 97;
constexpr uint8_t C3 = 37, C4 = 49, E4 = 53, G4 = 56, C5 = 61, C2 = 25, G3 = 44;

// Effect numbers of the letter effects.
constexpr uint8_t FX_A = 10, FX_B = 11, FX_C = 12, FX_D = 13, FX_E = 14, FX_F = 15, FX_G = 16,
                  FX_H = 17, FX_K = 20, FX_L = 21, FX_P = 25, FX_R = 27, FX_T = 29, FX_X = 33;

// Instrument 1 is enveloped_saw_instrument() (tests/support).

// Instrument 2: a 16-bit sine with a ping-pong loop and a decaying envelope.
XmInstrument sine_instrument() {
    static const int16_t quarter[] = {0, 4000, 7700, 10900, 13400, 15000, 15600};
    std::vector<int16_t> sine;
    for (int i = 0; i < 7; ++i) sine.push_back(quarter[i]);
    for (int i = 5; i >= 0; --i) sine.push_back(quarter[i]);
    for (int i = 1; i < 7; ++i) sine.push_back(static_cast<int16_t>(-quarter[i]));
    for (int i = 5; i > 0; --i) sine.push_back(static_cast<int16_t>(-quarter[i]));
    XmInstrument instrument;
    XmSample sample = XmSample::pcm16(sine);
    sample.relative_note = 12;
    sample.finetune = -16;
    sample.panning = 200;
    instrument.samples.push_back(XmSample::looped(sample, LOOP_PINGPONG, 4, 16));
    instrument.volume_envelope = {{{0, 64}, {60, 0}}, {}, 0, 0, 0, ENVELOPE_ON};
    return instrument;
}

// Instrument 3: a one-shot noise burst, long enough for sample offsets.
XmInstrument burst_instrument() {
    std::vector<int16_t> burst(3000);
    uint32_t seed = 1;
    for (size_t i = 0; i < burst.size(); ++i) {
        seed = seed * 214013u + 2531011u;
        const int fade = static_cast<int>(burst.size() - i) * 127 / static_cast<int>(burst.size());
        burst[i] =
            static_cast<int16_t>(static_cast<int>((seed >> 16) & 0xFF) * fade / 255 - fade / 2);
    }
    XmInstrument instrument;
    XmSample sample = XmSample::pcm8(burst);
    sample.volume = 48;
    instrument.samples.push_back(sample);
    return instrument;
}

XmSong base_song(uint16_t flags, uint16_t channels) {
    XmSong song;
    song.flags = flags;
    song.channels = channels;
    song.instruments = {enveloped_saw_instrument(), sine_instrument(), burst_instrument()};
    return song;
}

// Pitch effects, sample offsets and the pitch commands of the volume column,
// with linear periods.
XmSong pitch_song() {
    XmSong song = base_song(LINEAR_PERIODS, 4);
    song.speed = 3;
    song.patterns = {XmPattern{}, XmPattern{}};
    song.patterns[0].rows = song.patterns[1].rows = 32;
    song.orders = {0, 1};
    XmPattern& p = song.patterns[0];
    p.set(0, 0, {C4, 1, 0, 0x0, 0x37})
        .set(1, 0, {0, 0, 0, 0x0, 0x37})
        .set(4, 0, {0, 0, 0, 0x1, 0x08})
        .set(5, 0, {0, 0, 0, 0x1, 0x00})
        .set(6, 0, {0, 0, 0, 0x2, 0x10})
        .set(8, 0, {E4, 1, 0, 0, 0})
        .set(9, 0, {C5, 0, 0, 0x3, 0x20})
        .set(10, 0, {0, 0, 0, 0x3, 0x00})
        .set(12, 0, {0, 0, 0, 0x4, 0x48})
        .set(13, 0, {0, 0, 0, 0x4, 0x00})
        .set(14, 0, {0, 0, 0, 0x5, 0x02})
        .set(15, 0, {0, 0, 0, 0x6, 0x20})
        .set(16, 0, {C4, 3, 0, 0x9, 0x04})
        .set(17, 0, {E4, 3, 0, 0x9, 0x00})
        .set(18, 0, {C4, 1, 0, FX_E, 0x14})
        .set(19, 0, {0, 0, 0, FX_E, 0x23})
        .set(20, 0, {G4, 1, 0, FX_E, 0x58})
        .set(22, 0, {0, 0, 0, FX_X, 0x15})
        .set(23, 0, {0, 0, 0, FX_X, 0x25})
        .set(24, 0, {C4, 1, 0, FX_E, 0x31})
        .set(25, 0, {G4, 0, 0, 0x3, 0x10})
        .set(28, 0, {0, 0, 0xA4, 0, 0})
        .set(29, 0, {0, 0, 0xB6, 0, 0})
        .set(30, 0, {C5, 0, 0xF4, 0, 0});
    p.set(0, 1, {C3, 2, 0, 0, 0})
        .set(8, 1, {C4, 2, 0x30, 0, 0})
        .set(16, 1, {G3, 2, 0, FX_E, 0x41})
        .set(17, 1, {0, 0, 0, 0x4, 0x6A})
        .set(24, 1, {KEY_OFF, 0, 0, 0, 0});
    p.set(0, 2, {C2, 1, 0, 0, 0}).set(12, 2, {KEY_OFF, 0, 0, 0, 0}).set(20, 2, {C3, 1, 0, 0, 0});
    p.set(0, 3, {C5, 3, 0, 0, 0}).set(4, 3, {G4, 3, 0, 0, 0}).set(10, 3, {C4, 3, 0, 0x9, 0x08});
    XmPattern& q = song.patterns[1];
    q.set(0, 0, {C4, 2, 0, 0x0, 0x47})
        .set(4, 0, {0, 0, 0, 0x1, 0x20})
        .set(8, 0, {G4, 2, 0, 0x3, 0xFF})
        .set(12, 0, {0, 0, 0, 0x6, 0x0F});
    q.set(0, 1, {E4, 1, 0, 0x4, 0x3C}).set(16, 1, {G3, 1, 0, 0x2, 0x04});
    q.set(0, 2, {C3, 3, 0, 0, 0}).set(16, 2, {C5, 2, 0, 0, 0});
    return song;
}

// Volume and panning effects, retriggers, tremor, key-off and envelope
// position, and the volume column's volume and panning commands, with
// Amiga periods.
XmSong volume_song() {
    XmSong song = base_song(0, 4);
    song.speed = 4;
    song.bpm = 140;
    song.patterns[0].rows = 32;
    XmPattern& p = song.patterns[0];
    p.set(0, 0, {C4, 1, 0x40, 0x7, 0x46})
        .set(2, 0, {0, 0, 0, 0x7, 0x00})
        .set(4, 0, {0, 0, 0, FX_E, 0x72})
        .set(5, 0, {0, 0, 0, 0x7, 0x34})
        .set(6, 0, {0, 0, 0, 0x8, 0x20})
        .set(8, 0, {0, 0, 0, FX_A, 0x0F})
        .set(9, 0, {0, 0, 0, FX_A, 0x40})
        .set(10, 0, {0, 0, 0, FX_C, 0x30})
        .set(11, 0, {0, 0, 0, FX_E, 0xA4})
        .set(12, 0, {0, 0, 0, FX_E, 0xB8})
        .set(13, 0, {C4, 1, 0, FX_E, 0x92})
        .set(14, 0, {E4, 1, 0, FX_E, 0xC2})
        .set(16, 0, {G4, 1, 0, FX_E, 0xD2})
        .set(18, 0, {0, 0, 0, FX_G, 0x20})
        .set(19, 0, {0, 0, 0, FX_H, 0x20})
        .set(20, 0, {0, 0, 0, FX_H, 0x02})
        .set(22, 0, {0, 0, 0, FX_K, 0x02})
        .set(23, 0, {C4, 1, 0, 0, 0})
        .set(24, 0, {0, 0, 0, FX_L, 0x10})
        .set(25, 0, {0, 0, 0, FX_P, 0x40})
        .set(26, 0, {0, 0, 0, FX_P, 0x04})
        .set(28, 0, {C4, 3, 0, FX_R, 0x83})
        .set(29, 0, {0, 0, 0, FX_R, 0x00})
        .set(30, 0, {C4, 1, 0, FX_T, 0x23});
    p.set(0, 1, {C3, 2, 0x20, 0, 0})
        .set(2, 1, {0, 0, 0x62, 0, 0})
        .set(4, 1, {0, 0, 0x74, 0, 0})
        .set(6, 1, {0, 0, 0x83, 0, 0})
        .set(8, 1, {0, 0, 0x95, 0, 0})
        .set(10, 1, {0, 0, 0xC4, 0, 0})
        .set(12, 1, {0, 0, 0xD3, 0, 0})
        .set(14, 1, {0, 0, 0xE5, 0, 0})
        .set(16, 1, {C4, 2, 0, 0x0, 0x47})
        .set(18, 1, {0, 0, 0, 0x1, 0x04})
        .set(20, 1, {G4, 0, 0, 0x3, 0x08})
        .set(24, 1, {0, 0, 0, 0x2, 0x02});
    p.set(0, 2, {C4, 3, 0, 0x9, 0x03})
        .set(8, 2, {G3, 3, 0, 0x9, 0x00})
        .set(16, 2, {C5, 3, 0, 0, 0});
    p.set(0, 3, {C2, 1, 0, 0, 0}).set(16, 3, {KEY_OFF, 0, 0, 0, 0}).set(24, 3, {0, 1, 0, 0, 0});
    return song;
}

// Song flow: speed and tempo, pattern loop, pattern delay, pattern break and
// position jump, over an order list that loops.
XmSong flow_song() {
    XmSong song = base_song(LINEAR_PERIODS, 2);
    song.speed = 2;
    song.patterns = {XmPattern{}, XmPattern{}, XmPattern{}};
    song.patterns[0].rows = 16;
    song.patterns[1].rows = 16;
    song.patterns[2].rows = 8;
    song.orders = {0, 1, 2, 1};
    song.restart = 1;
    song.patterns[0]
        .set(0, 0, {C4, 1, 0, 0, 0})
        .set(2, 0, {0, 0, 0, FX_F, 0x04})
        .set(4, 0, {E4, 2, 0, FX_F, 0x90})
        .set(6, 0, {G4, 1, 0, FX_E, 0x60})
        .set(8, 0, {C5, 3, 0, 0, 0})
        .set(9, 0, {0, 0, 0, FX_E, 0x62})
        .set(10, 0, {C4, 2, 0, FX_E, 0xE2})
        .set(12, 0, {0, 0, 0, FX_D, 0x04});
    song.patterns[0].set(0, 1, {C3, 2, 0, 0, 0}).set(8, 1, {0, 3, 0, 0, 0});
    song.patterns[1]
        .set(4, 0, {G3, 1, 0, 0, 0})
        .set(6, 0, {0, 0, 0, FX_F, 0x03})
        .set(8, 0, {0, 0, 0, FX_B, 0x02});
    song.patterns[1].set(4, 1, {C4, 3, 0, 0, 0});
    song.patterns[2]
        .set(0, 0, {C4, 2, 0, 0, 0})
        .set(2, 0, {0, 0, 0, FX_F, 0x50})
        .set(7, 0, {0, 0, 0, FX_F, 0x7D});
    song.patterns[2].set(0, 1, {C5, 1, 0, 0, 0}).set(4, 1, {KEY_OFF, 0, 0, 0, 0});
    return song;
}

struct GoldenRender {
    uint64_t checksum = 14695981039346656037ull;  // FNV-1a over the sample bytes
    uint32_t sounding_blocks = 0;
};

GoldenRender render_golden(const XmSong& song) {
    GoldenRender result;
    auto state = load_xm(write_xm(song));
    state->master_volume = MASTER_VOLUME_UNITY;
    for (int block = 0; block < GOLDEN_BLOCKS; ++block) {
        const int32_t index = state->write_index;
        render_block(*state);
        for (int16_t sample : state->output_ring[index]) {
            const uint16_t bits = static_cast<uint16_t>(sample);
            for (uint8_t byte :
                 {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)}) {
                result.checksum = (result.checksum ^ byte) * 1099511628211ull;
            }
        }
        if (state->block_info[index].level.load() != 0) ++result.sounding_blocks;
    }
    return result;
}

TEST(GoldenRenders, OutputOfTheFirst200BlocksIsUnchanged) {
    struct Case {
        const char* name;
        XmSong song;
        uint64_t checksum;
    };
    const Case cases[] = {
        {"pitch", pitch_song(), 0xd76c6b1f9019b562ull},
        {"volume", volume_song(), 0xae36a0e9d584b39full},
        {"flow", flow_song(), 0x4542727e1b83912cull},
    };
    for (const Case& c : cases) {
        const GoldenRender render = render_golden(c.song);
        EXPECT_GT(render.sounding_blocks, GOLDEN_BLOCKS * 3 / 4) << c.name;
        EXPECT_EQ(render.checksum, c.checksum)
            << c.name << " renders to 0x" << std::hex << render.checksum;
    }
}

}  // namespace
}  // namespace tolka
