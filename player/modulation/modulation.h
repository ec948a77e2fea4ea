// Instrument modulation: note periods, envelopes, fade-out, auto-vibrato and
// update_voice, which turns a Channel into its Voice's step, volume and
// panning.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

enum class EnvelopeKind { volume, panning };

constexpr uint32_t OUTPUT_RATE = 48000;

// Half sine of vibrato and tremolo: round(127 sin(i pi / 32)), i = 0..31.
// Defined in autovibrato.cpp; the effects read it.
extern const uint8_t vibrato_sine_table[32];
// Quarter sine of the auto-vibrato: round(64 sin(i pi / 128)), i = 0..64.
extern const uint8_t autovib_sine_table[65];

// Linear periods: note 0 untuned is LINEAR_PERIOD_TOP, each semitone up
// LINEAR_PERIOD_SEMITONE lower.
constexpr int32_t LINEAR_PERIOD_TOP = 7680;
constexpr int32_t LINEAR_PERIOD_SEMITONE = 64;

// Period of note index n (0-based note + relative note, any signed value).
int32_t note_period(const PlayerState& state, int32_t n, const Sample& sample);
int32_t amiga_period(int32_t n, int32_t finetune);

// The rate played where a period gives none (LOWEST_RATE Hz).
constexpr uint32_t LOWEST_RATE = 40;

// Frequency in Hz that update_voice plays for a period and period offset:
// LOWEST_RATE when their sum is not positive. (A rule set may give its own:
// RuleSet::period_frequency.)
uint32_t period_frequency(const PlayerState& state, int32_t period, int32_t period_offset);
// The rate of a positive linear period as heard (the period with the
// offset taken off).
uint32_t linear_period_rate(int64_t heard_period);

void envelope_step(Channel& channel, const Instrument& instrument, EnvelopeKind kind);
// One step of each of the instrument's envelopes that is switched on.
void step_enabled_envelopes(Channel& channel, const Instrument& instrument);
void set_envelope_position(Channel& channel, const Instrument& instrument, uint32_t position);
// While the key is released, fades the note by the instrument's fadeout per
// call (not below 0). Sets no update request; the caller does.
void fadeout_step(Channel& channel, const Instrument& instrument);

// Auto-vibrato wave value at position 0..255 for a vibrato type.
int32_t autovibrato_wave(uint8_t vibrato_type, int32_t position);
// Adds the auto-vibrato to period_offset and advances position and sweep.
void autovibrato_step(Channel& channel, const Instrument& instrument);

void update_voice(PlayerState& state, Channel& channel, const Sample& sample,
                  const Instrument& instrument);

}  // namespace tolka
