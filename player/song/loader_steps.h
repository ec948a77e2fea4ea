// The steps of load_song, shared by the loader's units. Each step reads
// through the selected source and returns LoadError::none to go on.
#pragma once

#include <cstddef>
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

// The printable bytes (0x20..0x7F) of `count` bytes, as a C string of at
// most out_size - 1 characters.
void copy_text(char* out, size_t out_size, const uint8_t* bytes, size_t count);
// The song's per-channel records, pattern table and instruments, in one
// block of the arena, for the counts that Song holds.
LoadError allocate_records(PlayerState& state);
// The sequencer's start values: the song's speed and BPM, order 0, row 0.
void reset_sequencer(PlayerState& state);

// Cuts a sample's loop to the sample; a loop with nothing left in it, or
// type bits 0, is no loop (the loop then spans the whole sample).
void repair_loop(Sample& sample, uint8_t type_bits);
// The arena block of a sample: its header, then length + 3 frames.
uint64_t sample_block_bytes(uint32_t frames);
// The frame at the loop end repeats the frame that playback continues
// with, so interpolation across the loop end needs no bounds check.
void write_wrap_frame(Sample& sample);

LoadError load_patterns(PlayerState& state, uint16_t file_pattern_count);
LoadError load_instruments(PlayerState& state);
// Fills the frames of a sample whose header is set, from the source.
void decode_sample_data(PlayerState& state, Sample& sample);

}  // namespace tolka
