// Hostile songs: cut, changed byte by byte, or with header values, envelope
// indices, jumps, tempos and sample loops at and past their limits. Each one
// loads and plays, or is refused; none may fault (the sanitizers watch), run
// away or take more memory than it needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "player/rules/rule_sets.h"
#include "player/sequencing/song_length.h"
#include "player/song/sources.h"
#include "tests/support/xm_writer.h"

namespace tolka {
namespace {

constexpr uint8_t C4 = 49;
constexpr uint8_t FX_B = 11, FX_D = 13, FX_E = 14, FX_F = 15;

XmPattern pattern_of(uint16_t rows) {
    XmPattern pattern;
    pattern.rows = rows;
    return pattern;
}

// Loads the bytes from memory into `state` (whatever it held is released
// first); a song that loads is played for `blocks` blocks, one that is
// refused must have given its memory back.
LoadError play_or_refuse(PlayerState& state, const std::vector<uint8_t>& bytes, int blocks) {
    const LoadError error = open_song(state, bytes.data(), bytes.size(), SOURCE_MEMORY);
    if (error != LoadError::none) {
        EXPECT_FALSE(state.heap);
        return error;
    }
    state.master_volume.store(MASTER_VOLUME_UNITY);
    for (int b = 0; b < blocks; ++b) render_block(state);
    return error;
}

std::vector<uint8_t> real_song() {
    const std::string path = HEROES_SONG_FOLDER "intro.xm";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HostileSongs, RealSongCutAnywhere) {
    const std::vector<uint8_t> song = real_song();
    if (song.empty()) GTEST_SKIP() << "heroes-sound-tracks is not installed";
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 4096; ++length) lengths.push_back(length);
    for (size_t k = 0; k < 500; ++k) lengths.push_back(4096 + (song.size() - 4096) * k / 500);
    auto state = make_player_state();
    for (size_t length : lengths) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        play_or_refuse(*state, {song.begin(), song.begin() + length}, 1);
    }
}

// The values tried at each byte: the edges of every field width, the
// neighbours and the top bit of the original, and eight more spread over the
// rest. TOLKA_HOSTILE_ALL_VALUES=1 tries all 256 (a few minutes: every load
// decodes the song's 136 KB of samples).
std::vector<uint8_t> values_for(uint8_t original) {
    if (const char* all = std::getenv("TOLKA_HOSTILE_ALL_VALUES"); all && all[0] == '1') {
        std::vector<uint8_t> every(256);
        for (int v = 0; v < 256; ++v) every[v] = static_cast<uint8_t>(v);
        return every;
    }
    std::vector<uint8_t> values = {0,
                                   1,
                                   2,
                                   0x3F,
                                   0x40,
                                   0x41,
                                   0x7F,
                                   0x80,
                                   0xFE,
                                   0xFF,
                                   static_cast<uint8_t>(original ^ 0x80),
                                   static_cast<uint8_t>(original + 1),
                                   static_cast<uint8_t>(original - 1)};
    for (int k = 0; k < 8; ++k) values.push_back(static_cast<uint8_t>(original + 29 * (k + 1)));
    return values;
}

TEST(HostileSongs, RealSongWithEachByteOfItsHeadChanged) {
    const std::vector<uint8_t> song = real_song();
    if (song.empty()) GTEST_SKIP() << "heroes-sound-tracks is not installed";
    std::vector<uint8_t> changed = song;
    auto state = make_player_state();
    for (size_t at = 0; at < 400; ++at) {
        for (uint8_t value : values_for(song[at])) {
            if (value == song[at]) continue;
            changed[at] = value;
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
            play_or_refuse(*state, changed, 1);
        }
        changed[at] = song[at];
    }
}

// Instrument 1: a short looped square that every channel plays from row 0.
XmSong sounding_song(uint16_t channels) {
    XmSong song;
    song.channels = channels;
    XmInstrument& square = song.instruments.emplace_back();
    square.samples.push_back(
        XmSample::looped(XmSample::pcm8({90, 90, -90, -90}), LOOP_FORWARD, 0, 4));
    for (uint16_t c = 0; c < channels && c < 64; ++c) song.patterns[0].set(0, c, {C4, 1, 0, 0, 0});
    return song;
}

struct SongCase {
    const char* what;
    std::function<void(XmSong&)> change;
    LoadError expected;
};

// The processor time a case may take: far above what any case needs (well
// under a second), far below what a runaway takes (a song-length scan that
// ran to its two hours of song time took 50 s here). Not a speed test.
constexpr double RUNAWAY_CPU_SECONDS = 10.0;

double cpu_seconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Each case loads and plays 64 blocks, or is refused; a song that loads is
// then measured as the tools measure songs before they play them.
void run_cases(const std::vector<SongCase>& cases, uint16_t channels = 2) {
    for (const SongCase& c : cases) {
        SCOPED_TRACE(c.what);
        XmSong song = sounding_song(channels);
        c.change(song);
        const double start = cpu_seconds();
        auto state = make_player_state();
        EXPECT_EQ(play_or_refuse(*state, write_xm(song), 64), c.expected) << c.what;
        if (c.expected == LoadError::none) measure_song_length(*state, true);
        EXPECT_LT(cpu_seconds() - start, RUNAWAY_CPU_SECONDS) << c.what << " ran away";
    }
}

TEST(HostileSongs, HeaderValuesAtTheirLimits) {
    const auto channels = [](uint16_t count) {
        return [count](XmSong& s) { s = sounding_song(count); };
    };
    run_cases({
        {"song length 0", [](XmSong& s) { s.song_length = 0; }, LoadError::song_length},
        {"song length 256", [](XmSong& s) { s.orders.assign(256, 0); }, LoadError::none},
        {"song length 257", [](XmSong& s) { s.song_length = 257; }, LoadError::song_length},
        {"0 channels", channels(0), LoadError::channel_count},
        {"64 channels", channels(64), LoadError::none},
        {"65 channels", channels(65), LoadError::channel_count},
        {"255 channels", channels(255), LoadError::channel_count},
        {"65535 patterns, one in the file", [](XmSong& s) { s.pattern_count = 65535; },
         LoadError::none},
        {"order 255 past the patterns",
         [](XmSong& s) {
             s.orders = {0, 255, 0};
         },
         LoadError::none},
        {"255 instruments of 16 samples",
         [](XmSong& s) {
             XmInstrument full = s.instruments[0];
             full.samples.assign(16, full.samples[0]);
             s.instruments.assign(255, full);
             s.patterns[0].set(1, 0, {C4, 255, 0, 0, 0});
         },
         LoadError::none},
        {"16-bit sample of 2^22 - 1 frames",
         [](XmSong& s) {
             s.instruments[0].samples[0] = XmSample::pcm16(std::vector<int16_t>((1 << 22) - 1, 7));
         },
         LoadError::none},
        {"sample of 2^22 frames",
         [](XmSong& s) { s.instruments[0].samples[0].length_bytes = 1u << 22; },
         LoadError::sample_too_long},
    });
}

// Sample headers that declare more than the limit or than the arena has
// left are refused before any sample memory is taken. The second case stands
// for a song whose earlier instruments filled most of the arena (a file that
// does so would need as many bytes of sample data).
TEST(HostileSongs, LyingSampleHeadersAreRefusedBeforeAnythingIsAllocated) {
    XmSample lying = XmSample::pcm16({});
    lying.length_bytes = 2 * ((1u << 22) - 1);  // 8 MiB each, none of it in the file
    XmInstrument big;
    big.samples.assign(16, lying);
    struct Case {
        const char* what;
        XmInstrument instrument;
        uint64_t taken_before;
        LoadError expected;
    };
    XmInstrument too_long;
    too_long.samples.push_back(XmSample::pcm8({}));
    too_long.samples[0].length_bytes = 0xFFFFFFF0u;
    const Case cases[] = {
        {"a sample of 2^32 - 16 frames", too_long, 0, LoadError::sample_too_long},
        {"16 samples of 8 MiB with 100 MiB left", big, SONG_ARENA_CEILING - (100u << 20),
         LoadError::out_of_memory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmSong song = sounding_song(1);
        song.instruments = {c.instrument};
        const std::vector<uint8_t> bytes = write_xm(song);
        auto state = make_player_state();
        choose_rule_set(*state, PlaybackProfile::classic);
        select_source(*state, bytes.data(), bytes.size(), SOURCE_MEMORY);
        state->heap = std::make_unique<SongArena>();
        if (c.taken_before != 0) {
            ASSERT_NE(state->heap->allocate(c.taken_before), nullptr);
        }
        EXPECT_EQ(load_song(*state), c.expected);
        // The song's records only: under 64 KiB beyond what was taken before.
        EXPECT_LT(state->heap->bytes_in_use(), c.taken_before + 64 * 1024);
    }
}

TEST(HostileSongs, EnvelopesJumpsAndTempos) {
    const auto cell = [](uint16_t row, uint8_t effect, uint8_t param) {
        return [=](XmSong& s) { s.patterns[0].set(row, 1, {0, 0, 0, effect, param}); };
    };
    const auto envelope = [](XmSong& s) {
        XmEnvelope& e = s.instruments[0].volume_envelope;
        e.points = {{0, 64}, {4, 0}, {8, 64}};
        e.point_count = 255;
        e.sustain = 200;
        e.loop_start = 254;
        e.loop_end = 255;
        e.type = ENVELOPE_ON | ENVELOPE_SUSTAIN | ENVELOPE_LOOP;
        s.instruments[0].panning_envelope = e;
    };
    run_cases({
        {"envelopes of 255 points, indices past the count", envelope, LoadError::none},
        {"break to row 255 (BCD FF)", cell(0, FX_D, 0xFF), LoadError::none},
        {"break to row 99 of a 16-row pattern",
         [](XmSong& s) {
             s.patterns.push_back(pattern_of(16));
             s.orders = {0, 1};
             s.patterns[0].set(0, 1, {0, 0, 0, FX_D, 0x99});
         },
         LoadError::none},
        {"loop start in a long pattern, loop back in a short one",
         [](XmSong& s) {
             s.patterns[0].rows = 256;
             s.patterns[0].set(200, 1, {0, 0, 0, FX_E, 0x60});
             s.patterns[0].set(201, 1, {0, 0, 0, FX_D, 0});
             s.patterns.push_back(pattern_of(4));
             s.patterns[1].set(2, 1, {0, 0, 0, FX_E, 0x6F});
             s.orders = {0, 1};
         },
         LoadError::none},
        {"jump past the song's end", cell(0, FX_B, 0xFF), LoadError::none},
        {"speed 0 in the header", [](XmSong& s) { s.speed = 0; }, LoadError::none},
        {"BPM 0 in the header", [](XmSong& s) { s.bpm = 0; }, LoadError::none},
        {"BPM 1 in the header", [](XmSong& s) { s.bpm = 1; }, LoadError::none},
        {"BPM 255 in the header", [](XmSong& s) { s.bpm = 255; }, LoadError::none},
        {"BPM 65535 in the header", [](XmSong& s) { s.bpm = 65535; }, LoadError::none},
        {"BPM 65535, 64 channels, 256 rows of 31 x 16 ticks in 256 orders",
         [](XmSong& s) {
             s = sounding_song(64);
             s.bpm = 65535;
             s.speed = 31;
             s.orders.assign(256, 0);
             s.patterns[0].rows = 256;
             for (uint16_t row = 0; row < 256; ++row)
                 s.patterns[0].set(row, 1, {0, 0, 0, FX_E, 0xEF});
         },
         LoadError::none},
        {"F00", cell(0, FX_F, 0), LoadError::none},
        {"FFF", cell(0, FX_F, 0xFF), LoadError::none},
    });
}

TEST(HostileSongs, EmptyAndOverlongSampleLoops) {
    const auto sample = [](XmSample s) {
        return [s](XmSong& song) { song.instruments[0].samples[0] = s; };
    };
    const XmSample four = XmSample::pcm8({50, -50, 50, -50});
    run_cases({
        {"zero-length sample", sample(XmSample::pcm8({})), LoadError::none},
        {"zero-length looped sample",
         sample(XmSample::looped(XmSample::pcm8({}), LOOP_FORWARD, 0, 4)), LoadError::none},
        {"loop past the end", sample(XmSample::looped(four, LOOP_FORWARD, 2, 100)),
         LoadError::none},
        {"loop starting past the end", sample(XmSample::looped(four, LOOP_PINGPONG, 9, 3)),
         LoadError::none},
        {"ping-pong loop of one frame", sample(XmSample::looped(four, LOOP_PINGPONG, 3, 1)),
         LoadError::none},
        {"loop of 2^32 - 1 frames", sample(XmSample::looped(four, LOOP_FORWARD, 1, 0xFFFFFFFF)),
         LoadError::none},
    });
}

}  // namespace
}  // namespace tolka
