// Builds XM files in memory for tests. Every description has defaults that
// give a small valid song, so a test sets only what it is about:
//
//   XmSong song;                                  // 1 channel, 1 empty pattern
//   song.patterns[0].set(0, 0, {49, 1, 0, 0, 0}); // C-4, instrument 1
//   XmInstrument& piano = song.instruments.emplace_back();
//   piano.samples.push_back(XmSample::pcm8({0, 40, 80}));
//   auto state = load_xm(write_xm(song));
//
// Fields marked "override" default to the value the writer derives from the
// rest of the description; set them to write malformed files.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/player.h"
#include "player/song/loader.h"
#include "player/song/player_state.h"

namespace tolka {

struct XmCell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t param = 0;
};

enum class XmCellPacking : uint8_t {
    mask,  // a mask byte (bit 7 set) followed by the non-zero fields
    raw,   // five bytes per cell; the note must be below 0x80
    none,  // no cell data and a packed size of 0
};

struct XmPattern {
    uint16_t rows = 64;
    XmCellPacking packing = XmCellPacking::mask;
    std::map<std::pair<uint16_t, uint16_t>, XmCell> cells;  // (row, channel); others empty
    uint32_t header_length = 9;
    std::optional<uint16_t> packed_size;       // override
    std::optional<std::vector<uint8_t>> data;  // override: bytes written after the header

    XmPattern& set(uint16_t row, uint16_t channel, XmCell cell) {
        cells[{row, channel}] = cell;
        return *this;
    }
};

struct XmEnvelopePoint {
    uint16_t tick = 0;
    uint16_t value = 0;
};

struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;  // at most 12 are written
    std::optional<uint8_t> point_count;   // override
    uint8_t sustain = 0;
    uint8_t loop_start = 0;
    uint8_t loop_end = 0;
    uint8_t type = 0;  // ENVELOPE_ON | ENVELOPE_SUSTAIN | ENVELOPE_LOOP
};

struct XmSample {
    // Sample values (not deltas): 8-bit values in -128..127 unless is_16bit.
    std::vector<int16_t> values;
    bool is_16bit = false;
    // Loop in frames; the writer converts to bytes for 16-bit samples.
    uint32_t loop_start = 0;
    uint32_t loop_length = 0;
    uint8_t loop_type = LOOP_NONE;  // type byte bits 0-1
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relative_note = 0;
    uint8_t packing = 0;  // PACKED_4BIT writes packed_table + packed_bytes
    std::array<int8_t, 16> packed_table{};
    std::vector<uint8_t> packed_bytes;
    std::string name;
    std::optional<uint32_t> length_bytes;      // override of the header's length field
    std::optional<uint8_t> type_byte;          // override
    std::optional<std::vector<uint8_t>> data;  // override: bytes written as the data

    static XmSample pcm8(std::vector<int16_t> values);
    static XmSample pcm16(std::vector<int16_t> values);
    static XmSample looped(XmSample sample, uint8_t type, uint32_t start, uint32_t length);
};

struct XmInstrument {
    std::string name;
    uint8_t type = 0;
    std::vector<XmSample> samples;
    std::array<uint8_t, 96> sample_map{};
    XmEnvelope volume_envelope;
    XmEnvelope panning_envelope;
    uint8_t vibrato_type = 0;
    uint8_t vibrato_sweep = 0;
    uint8_t vibrato_depth = 0;
    uint8_t vibrato_rate = 0;
    uint16_t fadeout = 0;                  // as stored in the file
    std::optional<uint32_t> header_size;   // override: 263 with samples, else 29
    std::optional<uint16_t> sample_count;  // override
    uint32_t sample_header_size = 40;
};

struct XmSong {
    std::string title = "test song";  // first 20 bytes, zero-padded
    std::string tracker = "tolka test writer";
    uint16_t version = 0x0104;
    uint32_t header_size = 276;
    uint16_t channels = 1;  // the whole channel-count word
    std::vector<uint8_t> orders = {0};
    std::optional<uint16_t> song_length;  // override: orders.size()
    uint16_t restart = 0;
    std::optional<uint16_t> pattern_count;     // override: patterns.size()
    std::optional<uint16_t> instrument_count;  // override: instruments.size()
    uint16_t flags = LINEAR_PERIODS;
    uint16_t speed = 6;
    uint16_t bpm = 125;
    std::vector<XmPattern> patterns = {XmPattern{}};
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> write_xm(const XmSong& song);

// Escape hatches on finished bytes.
void patch_u8(std::vector<uint8_t>& bytes, size_t offset, uint8_t value);
void patch_u16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void patch_u32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

// Loads the bytes into a fresh PlayerState through the memory source.
// load_xm records a test failure when the song is refused.
std::unique_ptr<PlayerState> try_load_xm(const std::vector<uint8_t>& bytes, LoadError& error);
std::unique_ptr<PlayerState> load_xm(const std::vector<uint8_t>& bytes);

}  // namespace tolka
