// The volume ramp of a Voice: how the mixer moves its current gains to new
// targets, per playback profile. The mixer cuts its segments where the
// ramp's increments change, so that the per-frame loop only adds them.
#pragma once

#include <cstdint>

#include "player/player_state.h"
#include "player/records.h"

namespace tolka {

// Starts a ramp when the targets have changed (or no ramp runs).
void set_up_ramp(const PlayerState& state, Voice& voice);

// Frames until the ramp's increments next change (0: not ramping).
uint32_t frames_to_ramp_event(const Voice& voice);

// Counts `frames` (at most frames_to_ramp_event) off the ramp.
void advance_ramp(Voice& voice, uint32_t frames);

}  // namespace tolka
