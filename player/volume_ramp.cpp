// The described mixer moves every change of gains in 128 frames, each gain
// by a floored 128th of the distance. The tracker's mixer moves to a volume
// or panning that is set, and starts and ends notes, in 5 ms, and spreads
// every other change (slides, envelopes, tremolo, fade-out) over the whole
// tick, arriving as the tick ends. Its ramps land exactly on their targets:
// a ramp goes in pieces of at most 128 frames, each taking its share of
// what is left, and within a piece the first frames move one unit further
// than the rest.
#include "player/volume_ramp.h"

#include <algorithm>
#include <cstdlib>

#include "player/modulation.h"

namespace tolka {

namespace {

constexpr uint16_t RAMP_LENGTH = 128;
constexpr uint32_t PIECE_FRAMES = 128;
constexpr uint32_t QUICK_RAMP_FRAMES = OUTPUT_RATE / 200;  // 5 ms
constexpr int32_t LONGEST_RAMP_FRAMES = UINT16_MAX;        // ramp_frames' range

void start_described_ramp(const PlayerState&, Voice& voice) {
    voice.ramp_inc_right = static_cast<int32_t>(
        (128 * static_cast<int64_t>(voice.target_right) - voice.current_right) >> 7);
    voice.ramp_inc_left = static_cast<int32_t>(
        (128 * static_cast<int64_t>(voice.target_left) - voice.current_left) >> 7);
    voice.ramp_extra_left = voice.ramp_extra_right = 0;
    voice.ramp_frames = (voice.ramp_inc_left != 0 || voice.ramp_inc_right != 0) ? RAMP_LENGTH : 0;
}

// Frames to the end of the ramp's current piece: the pieces are counted
// back from the ramp's end, so only the first may be shorter than 128.
uint32_t frames_in_piece(uint32_t ramp_frames) {
    return ramp_frames - (ramp_frames - 1) / PIECE_FRAMES * PIECE_FRAMES;
}

// The share of `distance` that a piece of `piece` of the ramp's `frames`
// covers, spread over whole steps: its first `extra` frames move one unit
// further than the rest.
void split_piece(int64_t distance, uint32_t piece, uint32_t frames, int32_t& increment,
                 uint16_t& extra) {
    const int64_t share = distance * piece / frames;
    const int64_t even = share / piece;
    const int64_t rest = share - even * piece;  // the sign of share, |rest| < piece
    increment = static_cast<int32_t>(even + (rest > 0) - (rest < 0));
    extra = static_cast<uint16_t>(std::llabs(rest));
}

void start_piece(Voice& voice) {
    const uint32_t piece = frames_in_piece(voice.ramp_frames);
    split_piece(128 * int64_t{voice.target_left} - voice.current_left, piece, voice.ramp_frames,
                voice.ramp_inc_left, voice.ramp_extra_left);
    split_piece(128 * int64_t{voice.target_right} - voice.current_right, piece, voice.ramp_frames,
                voice.ramp_inc_right, voice.ramp_extra_right);
}

void start_tracker_ramp(const PlayerState& state, Voice& voice) {
    const bool moves = voice.current_left != 128 * int64_t{voice.target_left} ||
                       voice.current_right != 128 * int64_t{voice.target_right};
    const int32_t frames = voice.quick_ramp != 0
                               ? static_cast<int32_t>(QUICK_RAMP_FRAMES)
                               : std::clamp(state.samples_per_tick, 1, LONGEST_RAMP_FRAMES);
    voice.ramp_frames = static_cast<uint16_t>(moves ? frames : 0);
    voice.ramp_inc_left = voice.ramp_inc_right = 0;
    voice.ramp_extra_left = voice.ramp_extra_right = 0;
    if (moves) start_piece(voice);
}

using RampStart = void (*)(const PlayerState&, Voice&);
constexpr RampStart ramp_starts[PROFILE_COUNT] = {
    start_described_ramp,  // described
    start_tracker_ramp,    // tracker
};

// Counts down a side's frames of one unit further; after them its gain
// moves by the even share.
void count_down_extra(uint16_t& extra, int32_t& increment, uint32_t frames) {
    if (extra == 0) return;
    extra = static_cast<uint16_t>(extra - frames);
    if (extra == 0) increment -= increment > 0 ? 1 : -1;
}

}  // namespace

void set_up_ramp(const PlayerState& state, Voice& voice) {
    const uint32_t key = (static_cast<uint32_t>(voice.target_left) << 16) |
                         static_cast<uint32_t>(voice.target_right);
    if (voice.ramp_frames != 0 && key == voice.ramp_key) return;
    voice.ramp_key = key;
    ramp_starts[static_cast<int>(state.profile)](state, voice);
}

uint32_t frames_to_ramp_event(const Voice& voice) {
    if (voice.ramp_frames == 0) return 0;
    uint32_t frames = frames_in_piece(voice.ramp_frames);
    if (voice.ramp_extra_left != 0) frames = std::min<uint32_t>(frames, voice.ramp_extra_left);
    if (voice.ramp_extra_right != 0) frames = std::min<uint32_t>(frames, voice.ramp_extra_right);
    return frames;
}

void advance_ramp(Voice& voice, uint32_t frames) {
    if (voice.ramp_frames == 0) return;
    voice.ramp_frames = static_cast<uint16_t>(voice.ramp_frames - frames);
    count_down_extra(voice.ramp_extra_left, voice.ramp_inc_left, frames);
    count_down_extra(voice.ramp_extra_right, voice.ramp_inc_right, frames);
    if (voice.ramp_frames == 0) {
        voice.ramp_inc_left = voice.ramp_inc_right = 0;
    } else if (voice.ramp_frames % PIECE_FRAMES == 0) {
        // Only the tracker's ramps are longer than one piece.
        start_piece(voice);
    }
}

}  // namespace tolka
