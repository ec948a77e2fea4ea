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

struct Channel {
    uint8_t note;
    uint8_t flags;
    uint8_t instrument;
    Voice* voice;
    int32_t period;
    int32_t volume;
    int32_t volume_offset;
    int32_t period_offset;
    int32_t panning;
    int32_t vol_env_tick;
    int32_t vol_env_point;
    int32_t vol_env_slope;
    int32_t pan_env_tick;
    int32_t pan_env_point;
    int32_t pan_env_slope;
    int32_t autovib_sweep_pos;
    int32_t autovib_pos;
    uint8_t key_off;
    uint8_t vol_env_done;
    uint8_t pan_env_done;
    int32_t vol_env_fixed;
    int32_t vol_env_value;
    int32_t fadeout_volume;
    int32_t pan_env_fixed;
    int32_t pan_env_value;
    int32_t last_note_period;
    uint32_t sample_offset_memory;
    int32_t porta_target;
    int8_t loop_count;
    int32_t loop_row;
    uint8_t effective_note;
    uint8_t last_effect;
    uint8_t porta_memory;
    uint8_t xfine_down_memory;
    uint8_t xfine_up_memory;
    uint8_t volslide_memory;
    uint8_t panslide_memory;
    uint8_t retrig_volume_op;
    uint8_t retrig_interval;
    uint8_t porta_speed;
    uint8_t vibrato_pos;
    uint8_t vibrato_speed;
    int8_t vibrato_depth;
    uint8_t tremolo_pos;
    uint8_t tremolo_speed;
    uint8_t tremolo_depth;
    uint8_t tremor_count;
    uint8_t tremor_on;
    uint8_t tremor_off;
    uint8_t wave_control;
    int8_t fine_volslide_memory;
    uint8_t fine_up_memory;
    uint8_t fine_down_memory;
    // Used by the tracker profile only (profile.h), which keeps more apart.
    uint8_t porta_down_memory;          // 2xx; 1xx keeps porta_memory
    uint8_t fine_volslide_up_memory;    // EAx
    uint8_t fine_volslide_down_memory;  // EBx
    uint8_t porta_direction;            // set with the tone portamento's target
    uint8_t glissando;                  // E3x
    int8_t finetune;                    // the sample's at an instrument, or E5y's
    uint8_t retrig_count;               // Rxy's ticks since its last retrigger
    int32_t held_vibrato;               // the column vibrato's offset, heard until reset
    // The instrument whose sample map chose the playing sample, and the one
    // whose samples the next note plays: both follow `instrument` except
    // after a key-off beside an instrument number, which changes only the
    // second (the instrument's settings stay the old one's).
    uint8_t sample_instrument;
    uint8_t next_sample_instrument;
};

}  // namespace tolka
