// Per-channel playback state: the Channel records that the sequencer and
// effects change and the Voice records that the mixer plays.
#pragma once

#include <cstdint>

#include "player/song/song.h"

namespace tolka {

// Update requests in Channel::flags, acted on by update_voice.
constexpr uint8_t UPDATE_PITCH = 1;
constexpr uint8_t UPDATE_VOLUME = 2;
constexpr uint8_t UPDATE_PANNING = 4;
constexpr uint8_t UPDATE_TRIGGER = 8;
// The tick sets the volume (rather than sliding, enveloping or modulating
// it), or starts or silences a note: the tracker profile's mixer moves there
// within 5 ms instead of across the tick. Panning always moves across it.
constexpr uint8_t UPDATE_QUICK_RAMP = 16;

struct Voice {
    int32_t volume;
    int32_t panning;
    int32_t start_offset;
    int32_t target_right;
    int32_t target_left;
    int32_t position;
    uint32_t step_frac;
    uint32_t step_int;
    uint32_t ramp_key;
    int32_t ramp_inc_right;
    int32_t ramp_inc_left;
    const Sample* sample;  // null: idle
    uint32_t position_frac;
    int32_t current_right;
    int32_t current_left;
    uint16_t ramp_frames;
    uint8_t direction;  // 0 forward, 1 backward
    // Tracker profile: the first frames of the ramp's current piece in
    // which each gain moves one unit further than in the rest, so that the
    // ramp ends on its target (volume_ramp.cpp).
    uint16_t ramp_extra_left;
    uint16_t ramp_extra_right;
    uint8_t quick_ramp;  // the next change of gains is a set (UPDATE_QUICK_RAMP) or a note
};

// One envelope's place in its points (16.16 fixed point, one step a tick).
struct EnvelopeState {
    int32_t tick;
    int32_t point;  // the next point it moves toward
    int32_t slope;
    int32_t fixed;  // the value in 16.16
    int32_t value;  // what is heard: fixed >> 16
    uint8_t done;   // past the last point
};

// A channel's playing state, in parts by what it concerns. A rule set may
// keep fields of its own in these parts; the comments say whose they are.
struct Channel {
    uint8_t flags;        // UPDATE_* requests for update_voice
    uint8_t last_effect;  // the effect of the row before
    Voice* voice;

    // The note, and the instrument and sample it plays.
    struct Note {
        uint8_t index;       // the latched note, 0-based
        uint8_t instrument;  // the latched instrument, 0-based
        uint8_t effective;   // index plus the sample's relative note
        int8_t finetune;     // tracker: the sample's at an instrument, or E5y's
        // Tracker: the instrument whose sample map chose the playing sample,
        // and the one whose samples the next note plays. Both follow
        // `instrument` except after a key-off beside an instrument number,
        // which changes only the second (the instrument's settings stay the
        // old one's).
        uint8_t sample_instrument;
        uint8_t next_sample_instrument;
    } note;

    struct Volume {
        int32_t value;    // 0..64 as effects leave it (unbounded in classic)
        int32_t offset;   // this tick's tremolo
        int32_t fadeout;  // 65536 down to 0 after the key-off
    } volume;

    struct Panning {
        int32_t value;  // 0..255
    } panning;

    struct Pitch {
        int32_t period;
        int32_t offset;       // this tick's vibrato, arpeggio or auto-vibrato
        int32_t note_period;  // the period of the last note
        int32_t porta_target;
        uint8_t porta_speed;
        uint8_t porta_direction;  // tracker: set with the tone portamento's target
        uint8_t glissando;        // tracker: E3x
    } pitch;

    // Parameters that an effect keeps when the cell gives 0, and the
    // counters of the effects that count.
    struct Memory {
        uint8_t porta;       // 1xx and 2xx (tracker: 1xx only)
        uint8_t porta_down;  // tracker: 2xx
        uint8_t fine_up;
        uint8_t fine_down;
        uint8_t xfine_up;
        uint8_t xfine_down;
        uint8_t volume_slide;
        int8_t fine_volume_slide;
        uint8_t fine_volume_slide_up;    // tracker: EAx
        uint8_t fine_volume_slide_down;  // tracker: EBx
        uint8_t panning_slide;
        uint32_t sample_offset;
        uint8_t retrig_volume_op;
        uint8_t retrig_interval;
        uint8_t retrig_count;  // tracker: Rxy's ticks since its last retrigger
        int8_t loop_count;     // E6x
        int32_t loop_row;
    } memory;

    // The instrument's envelopes, its key-off and its auto-vibrato.
    struct Envelopes {
        EnvelopeState volume;
        EnvelopeState panning;
        uint8_t key_off;
        int32_t autovib_sweep;
        int32_t autovib_pos;
    } envelopes;

    // Vibrato, tremolo and tremor.
    struct Waves {
        uint8_t vibrato_pos;
        uint8_t vibrato_speed;
        int8_t vibrato_depth;
        uint8_t tremolo_pos;
        uint8_t tremolo_speed;
        uint8_t tremolo_depth;
        uint8_t control;  // E4x and E7x: tremolo's in the high nibble
        uint8_t tremor_count;
        uint8_t tremor_on;
        uint8_t tremor_off;
        int32_t held_vibrato;  // tracker: the column vibrato's offset, heard until reset
    } waves;
};

}  // namespace tolka
