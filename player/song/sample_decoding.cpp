// Sample data to signed 16-bit frames, in place in the sample's own
// allocation (2 x length + 6 bytes of frame area).
#include "player/song/loader_steps.h"

namespace tolka {

namespace {

constexpr uint32_t PACKED_TABLE_BYTES = 16;

// Running sum from 0, wrapping in 16 bits.
void undo_deltas(int16_t* frames, uint32_t count) {
    uint16_t sum = 0;
    for (uint32_t k = 0; k < count; ++k) {
        sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(frames[k]));
        frames[k] = static_cast<int16_t>(sum);
    }
}

int16_t high_byte_frame(uint8_t byte) {
    return static_cast<int16_t>(uint16_t(byte) << 8);
}

// The packed bytes sit at the back of the frame area; each expands to four
// bytes at the front, which never reaches a byte not yet read.
void decode_4bit(PlayerState& state, Sample& sample) {
    int8_t table[PACKED_TABLE_BYTES];
    source_bytes(state, table, PACKED_TABLE_BYTES);
    const uint32_t packed_count = (sample.length + 1) / 2;
    auto* area = reinterpret_cast<uint8_t*>(sample.data);
    uint8_t* packed = area + 3 * packed_count;
    source_bytes(state, packed, packed_count);
    uint8_t value = 0;
    for (uint32_t j = 0; j < packed_count; ++j) {
        const uint8_t byte = packed[j];
        value = static_cast<uint8_t>(value + table[byte & 0x0F]);
        sample.data[2 * j] = high_byte_frame(value);
        value = static_cast<uint8_t>(value + table[byte >> 4]);
        sample.data[2 * j + 1] = high_byte_frame(value);
    }
}

// Widened from the last byte to the first so that no byte is overwritten
// before it is read.
void decode_8bit(PlayerState& state, Sample& sample) {
    auto* area = reinterpret_cast<uint8_t*>(sample.data);
    source_bytes(state, area, sample.length);
    for (uint32_t k = sample.length; k-- > 0;) sample.data[k] = high_byte_frame(area[k]);
    undo_deltas(sample.data, sample.length);
}

void decode_16bit(PlayerState& state, Sample& sample) {
    auto* area = reinterpret_cast<uint8_t*>(sample.data);
    source_bytes(state, area, 2 * sample.length);
    for (uint32_t k = 0; k < sample.length; ++k) {
        sample.data[k] = static_cast<int16_t>(read_le16(area + 2 * k));
    }
    undo_deltas(sample.data, sample.length);
}

}  // namespace

void decode_sample_data(PlayerState& state, Sample& sample) {
    if (sample.packing == PACKED_4BIT) {
        decode_4bit(state, sample);
    } else if (sample.is_16bit) {
        decode_16bit(state, sample);
    } else {
        decode_8bit(state, sample);
    }
}

}  // namespace tolka
