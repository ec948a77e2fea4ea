// Instrument modulation: note periods, envelopes, fade-out, auto-vibrato and
// update_voice, which turns a Channel into its Voice's step, volume and
// panning.
#pragma once

#include <cstdint>

#include "player/player_state.h"

namespace tolka {

enum class EnvelopeKind { volume, panning };

// Period of note index n (0-based note + relative note, any signed value).
int32_t note_period(const PlayerState& state, int32_t n, const Sample& sample);
int32_t amiga_period(int32_t n, int32_t finetune);

void envelope_step(Channel& channel, const Instrument& instrument, EnvelopeKind kind);
void set_envelope_position(Channel& channel, const Instrument& instrument, uint32_t position);
void update_voice(PlayerState& state, Channel& channel, const Sample& sample,
                  const Instrument& instrument);

}  // namespace tolka
