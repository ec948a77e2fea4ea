// The volume ramp of a Voice: how the mixer moves its current gains to new
// targets. The rule set starts a ramp (RuleSet::start_ramp) when the targets
// change; the mixer cuts its segments where the ramp's increments change, so
// that the per-frame loop only adds them.
//
// The classic rule set moves every change of gains in 128 frames, each gain
// by a floored 128th of the distance (rules/classic/classic_ramp.cpp). The
// tracker's mixer moves to a volume or panning that is set, and starts and
// ends notes, in 5 ms, and spreads every other change (slides, envelopes,
// tremolo, fade-out) over the whole tick, arriving as the tick ends
// (rules/tracker/tracker_ramp.cpp, in pieces that this file counts down).
#pragma once

#include <algorithm>
#include <cstdint>

#include "player/song/player_state.h"
#include "player/song/records.h"

namespace tolka {

// The tracker's ramps go in pieces of at most this many frames.
constexpr uint32_t RAMP_PIECE_FRAMES = 128;

// Starts the next piece of a ramp that goes in pieces (volume_ramp.cpp):
// each piece takes its share of what is left, so the ramp lands exactly on
// its targets.
void start_ramp_piece(Voice& voice);

// How far a gain has to go: its target, scaled as the current gains are,
// less where it is.
inline int64_t gain_distance(int32_t target, int32_t current) {
    return 128 * int64_t{target} - current;
}

// Starts a ramp when the targets have changed (or no ramp runs).
inline void set_up_ramp(const PlayerState& state, Voice& voice) {
    const uint32_t key = (static_cast<uint32_t>(voice.target_left) << 16) |
                         static_cast<uint32_t>(voice.target_right);
    if (voice.ramp_frames != 0 && key == voice.ramp_key) return;
    voice.ramp_key = key;
    state.rules->start_ramp(state, voice);
}

// Frames to the end of the ramp's current piece: the pieces are counted
// back from the ramp's end, so only the first may be shorter. A classic
// ramp is a single piece.
inline uint32_t frames_in_piece(uint32_t ramp_frames) {
    return ramp_frames - (ramp_frames - 1) / RAMP_PIECE_FRAMES * RAMP_PIECE_FRAMES;
}

// Frames until the ramp's increments next change (0: not ramping).
inline uint32_t frames_to_ramp_event(const Voice& voice) {
    if (voice.ramp_frames == 0) return 0;
    uint32_t frames = frames_in_piece(voice.ramp_frames);
    if (voice.ramp_extra_left != 0) frames = std::min<uint32_t>(frames, voice.ramp_extra_left);
    if (voice.ramp_extra_right != 0) frames = std::min<uint32_t>(frames, voice.ramp_extra_right);
    return frames;
}

// Counts down a side's frames of one unit further; after them its gain
// moves by the even share.
inline void count_down_extra(uint16_t& extra, int32_t& increment, uint32_t frames) {
    if (extra == 0) return;
    extra = static_cast<uint16_t>(extra - frames);
    if (extra == 0) increment -= increment > 0 ? 1 : -1;
}

// Counts `frames` (at most frames_to_ramp_event) off the ramp.
inline void advance_ramp(Voice& voice, uint32_t frames) {
    if (voice.ramp_frames == 0) return;
    voice.ramp_frames = static_cast<uint16_t>(voice.ramp_frames - frames);
    count_down_extra(voice.ramp_extra_left, voice.ramp_inc_left, frames);
    count_down_extra(voice.ramp_extra_right, voice.ramp_inc_right, frames);
    if (voice.ramp_frames == 0) {
        voice.ramp_inc_left = voice.ramp_inc_right = 0;
    } else if (voice.ramp_frames % RAMP_PIECE_FRAMES == 0) {
        start_ramp_piece(voice);  // only the tracker's ramps have more than one
    }
}

}  // namespace tolka
