// fuzz_seeds FOLDER: writes songs built with the tests' XM and MOD writers as seed
// inputs for the song fuzz targets: every effect and volume-column command,
// envelopes with sustain and loops, 8-bit, 16-bit and 4-bit packed samples,
// forward and ping-pong loops, both period tables.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/mod_writer.h"
#include "tests/support/test_instruments.h"
#include "tests/support/xm_writer.h"

namespace {

using namespace tolka;

constexpr uint8_t KEY_OFF = 97;

XmPattern pattern_of(uint16_t rows) {
    XmPattern pattern;
    pattern.rows = rows;
    return pattern;
}

XmInstrument pingpong_sine() {
    std::vector<int16_t> sine;
    for (int i = 0; i < 32; ++i) sine.push_back(static_cast<int16_t>((i < 16 ? i : 32 - i) * 2000));
    XmSample sample = XmSample::looped(XmSample::pcm16(sine), LOOP_PINGPONG, 4, 20);
    sample.relative_note = 12;
    sample.finetune = -16;
    XmInstrument instrument;
    instrument.samples.push_back(sample);
    instrument.samples.push_back(XmSample::pcm8({0, 100, -100, 50}));
    for (int n = 48; n < 96; ++n) instrument.sample_map[n] = 1;
    return instrument;
}

XmInstrument packed_noise() {
    XmSample sample;
    sample.packing = PACKED_4BIT;
    for (int i = 0; i < 16; ++i) sample.packed_table[i] = static_cast<int8_t>(i * 8 - 64);
    for (int i = 0; i < 32; ++i) sample.packed_bytes.push_back(static_cast<uint8_t>(i * 37));
    XmInstrument instrument;
    instrument.samples.push_back(sample);
    return instrument;
}

// Row r of channel 0 carries effect r % 36 with a parameter that varies;
// channel 1 a volume-column command; channels 2 and 3 notes and key-offs.
XmPattern effects_pattern(int first_effect) {
    XmPattern pattern;
    for (uint16_t row = 0; row < 64; ++row) {
        const auto effect = static_cast<uint8_t>((first_effect + row) % 36);
        const auto param = static_cast<uint8_t>(row * 37 + first_effect);
        pattern.set(row, 0,
                    {static_cast<uint8_t>(row % 8 == 0 ? 49 + row / 8 : 0), 1, 0,
                     effect == 11 || effect == 13 ? uint8_t(0) : effect, param});
        pattern.set(row, 1,
                    {static_cast<uint8_t>(row % 4 == 0 ? 37 + row : 0), 2,
                     static_cast<uint8_t>(0x10 + row * 3), 0, 0});
        pattern.set(row, 2, {static_cast<uint8_t>(row % 16 == 15 ? KEY_OFF : 61), 3, 0, 0, 0});
    }
    return pattern;
}

XmSong full_song(bool linear) {
    XmSong song;
    song.title = linear ? "seed linear" : "seed amiga";
    song.channels = 4;
    song.flags = linear ? LINEAR_PERIODS : 0;
    song.instruments = {enveloped_saw_instrument(), pingpong_sine(), packed_noise()};
    song.patterns = {effects_pattern(0), effects_pattern(20), pattern_of(16)};
    song.patterns[2].set(15, 3, {0, 0, 0, 13, 0x10});  // break into the next pattern
    song.patterns[1].set(63, 3, {0, 0, 0, 11, 0});     // jump back to the start
    song.orders = {0, 2, 1, 0};
    song.restart = 1;
    return song;
}

// Every MOD effect and E-command on channel 0, notes across the five
// octaves on channel 1, the 8xx panning of multichannel songs on channel 4.
ModSong mod_song(const char* tag, uint32_t channels) {
    ModSong song;
    song.tag = tag;
    song.channels = channels;
    song.samples = {ModSample::looped({0, 60, 120, 60, 0, -60, -120, -60}, 2, 6),
                    ModSample{{10, -10, 20, -20, 30}, 48, -5, 0, 0, "shot", {}, {}}};
    song.patterns.resize(2);
    for (uint8_t row = 0; row < 64; ++row) {
        const auto effect = static_cast<uint8_t>(row % 16);
        const auto param = static_cast<uint8_t>(effect == 0xE ? (row / 4) << 4 | row % 4 : row * 5);
        song.patterns[0].set(row, 0, {row % 4 == 0 ? MOD_C2 : uint8_t(0), 1, effect, param});
        song.patterns[0].set(row, 1, {static_cast<uint8_t>(MOD_C1 - 12 + row % 60), 2, 0, 0});
        if (channels > 4) song.patterns[1].set(row, 4, {MOD_C3, 1, 8, uint8_t(row * 4)});
    }
    song.patterns[1].set(63, 2, {0, 0, 0xB, 0});
    song.orders = {0, 1, 0};
    return song;
}

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    XmSong minimal;
    XmSong wide = full_song(true);
    wide.channels = 64;
    ModSong untagged = mod_song("", 4);
    untagged.samples.resize(1);
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"writer-linear.xm", write_xm(full_song(true))},
        {"writer-amiga.xm", write_xm(full_song(false))},
        {"writer-minimal.xm", write_xm(minimal)},
        {"writer-64-channels.xm", write_xm(wide)},
        {"writer-4-channels.mod", write_mod(mod_song("M.K.", 4))},
        {"writer-8-channels.mod", write_mod(mod_song("8CHN", 8))},
        {"writer-15-samples.mod", write_mod(untagged)},
    };
    for (const auto& [name, bytes] : files) {
        if (!write(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "fuzz_seeds: cannot write '%s/%s'\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
