// The song model that the loader builds and the sequencer, modulation and
// mixer read. Every record lives in the song's arena (arena.h), zero-filled.
#pragma once

#include <cstdint>

namespace tolka {

constexpr uint16_t LINEAR_PERIODS = 1;  // Song::flags bit 0

constexpr uint8_t ENVELOPE_ON = 1;
constexpr uint8_t ENVELOPE_SUSTAIN = 2;
constexpr uint8_t ENVELOPE_LOOP = 4;

constexpr uint8_t LOOP_NONE = 0;
constexpr uint8_t LOOP_FORWARD = 1;
constexpr uint8_t LOOP_PINGPONG = 2;

constexpr uint8_t PACKED_4BIT = 0xAD;

constexpr int MAX_ENVELOPE_POINTS = 12;

// The module format a song was read from; it chooses the rule set that
// plays it (rules/rule_sets.h).
enum class SongFormat : uint8_t { xm, mod, s3m, it };
constexpr int MAX_SAMPLES_PER_INSTRUMENT = 16;

struct PatternCell {
    uint8_t note;        // 0 none, 1..96 notes, 97+ key-off
    uint8_t instrument;  // 0 none, else 1..instrument_count
    uint8_t volume;      // volume-column byte
    uint8_t effect;
    uint8_t param;
};
static_assert(sizeof(PatternCell) == 5);

struct Pattern {
    uint16_t rows;
    uint16_t packed_size;  // 0: the pattern has no cells
    PatternCell* cells;    // rows x channel_count, row-major; null without cells
};

struct EnvelopePoint {
    uint16_t tick;
    uint16_t value;
};

// A sample header followed, in the same allocation, by length + 3 frames.
struct Sample {
    uint32_t length;       // frames
    uint32_t loop_start;   // frames
    uint32_t loop_length;  // frames; equals length without a loop
    uint8_t volume;
    int8_t finetune;
    uint8_t is_16bit;
    uint8_t panning;
    int8_t relative_note;
    uint8_t packing;
    uint8_t loop_type;
    int16_t* data;  // points just past this header in the same allocation
};

// The frame where a sample's loop ends (its end when it has no loop): a
// sample offset at or past it starts no note, in both profiles. The loader
// keeps the loop inside the sample, so the sum fits.
inline uint32_t loop_end(const Sample& sample) {
    return sample.loop_start + sample.loop_length;
}

// Instrument: the sample pointers, then bytes 33..240 of the file's
// instrument header in the file's order and widths.
struct Instrument {
    Sample* samples[MAX_SAMPLES_PER_INSTRUMENT];
    uint8_t sample_map[96];
    EnvelopePoint volume_points[MAX_ENVELOPE_POINTS];
    EnvelopePoint panning_points[MAX_ENVELOPE_POINTS];
    uint8_t volume_point_count;
    uint8_t panning_point_count;
    uint8_t volume_sustain;
    uint8_t volume_loop_start;
    uint8_t volume_loop_end;
    uint8_t panning_sustain;
    uint8_t panning_loop_start;
    uint8_t panning_loop_end;
    uint8_t volume_type;
    uint8_t panning_type;
    uint8_t vibrato_type;
    uint8_t vibrato_sweep;
    uint8_t vibrato_depth;
    uint8_t vibrato_rate;
    uint16_t fadeout;
};

struct Song {
    Pattern* pattern_table;
    Instrument* instruments;
    uint32_t channel_count;
    uint16_t song_length;
    uint16_t restart_position;
    uint16_t pattern_count;
    uint8_t instrument_count;
    uint16_t flags;
    uint16_t default_speed;
    uint16_t default_bpm;
    uint8_t order_table[256];
    SongFormat format;
};

// The all-zero sample used when a note maps to no sample; outside the arena.
extern Sample empty_sample;
// The instrument used by a song without instruments and by any index at or
// beyond the instrument count: no samples, envelopes off, no fade-out.
extern const Instrument empty_instrument;

}  // namespace tolka
