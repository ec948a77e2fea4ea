// The steps of load_song, shared by the loader's units. Each step reads
// through the selected source and returns LoadError::none to go on.
#pragma once

#include <cstdint>

#include "player/song/loader.h"
#include "player/song/sources.h"

namespace tolka {

inline uint16_t read_le16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t read_le32(const uint8_t* bytes) {
    return static_cast<uint32_t>(read_le16(bytes)) | static_cast<uint32_t>(read_le16(bytes + 2))
                                                         << 16;
}
inline void source_bytes(PlayerState& state, void* destination, uint32_t count) {
    state.source_read(state, destination, count);
}
// A relative seek by a 32-bit difference, taken modulo 2^32 as the file's
// size fields are.
inline void source_skip(PlayerState& state, uint32_t difference) {
    source_seek(state, static_cast<int32_t>(difference), true);
}

LoadError load_patterns(PlayerState& state, uint16_t file_pattern_count);
LoadError load_instruments(PlayerState& state);
// Fills the frames of a sample whose header is set, from the source.
void decode_sample_data(PlayerState& state, Sample& sample);

}  // namespace tolka
