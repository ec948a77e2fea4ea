// The 32.32 position and step of a Voice as single numbers, and the rules
// at the edges of a sample (distance to the boundary, readable frames, what
// happens once the boundary is reached).
#pragma once

#include <cstdint>

#include "player/mixing/wide_int.h"
#include "player/song/records.h"
#include "player/song/song.h"

namespace tolka {

inline uint64_t voice_step(const Voice& voice) {
    return (static_cast<uint64_t>(voice.step_int) << 32) | voice.step_frac;
}

// The position as an unsigned 64-bit quantity: adding a step to it carries
// from the fraction into the integer part and wraps like the 32-bit pair.
inline uint64_t voice_position(const Voice& voice) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(voice.position)) << 32) |
           voice.position_frac;
}

inline void set_voice_position(Voice& voice, uint64_t position) {
    voice.position = static_cast<int32_t>(static_cast<uint32_t>(position >> 32));
    voice.position_frac = static_cast<uint32_t>(position);
}

// The position with its integer part taken as signed, in units of 2^-32.
inline WideInt signed_voice_position(const Voice& voice) {
    return static_cast<WideInt>(voice.position) * (WideInt{1} << 32) + voice.position_frac;
}

// Distance to the boundary the voice moves towards, in units of 2^-32;
// negative when the voice already lies beyond it.
WideInt distance_to_boundary(const Voice& voice, const Sample& sample);

// How many of the next `frames` frames can be mixed with both interpolation
// reads inside the sample's frames and the guard frames after them; 0 when
// not even the first can.
uint32_t readable_frames(const Voice& voice, const Sample& sample, uint32_t frames);

// Applies the sample's loop at a reached boundary. False when the voice has
// ended (no loop): it is then idle.
bool pass_boundary(Voice& voice, const Sample& sample);

}  // namespace tolka
