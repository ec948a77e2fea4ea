// Patterns: the packed cells of each pattern in the file, then the empty
// patterns that the order list plays beyond the file's pattern count.
#include <algorithm>

#include "player/song/loader_steps.h"

namespace tolka {

namespace {

constexpr uint32_t PATTERN_HEADER_BYTES = 9;
constexpr uint16_t MAX_PATTERN_ROWS = 256;
constexpr uint16_t SYNTHETIC_PATTERN_ROWS = 64;
constexpr uint8_t CELL_MASK_FLAG = 0x80;

uint8_t read_byte(PlayerState& state) {
    uint8_t byte;
    source_bytes(state, &byte, 1);
    return byte;
}

PatternCell read_cell(PlayerState& state) {
    const uint8_t first = read_byte(state);
    uint8_t fields[5] = {};
    if (first & CELL_MASK_FLAG) {
        for (int i = 0; i < 5; ++i)
            if (first & (1u << i)) fields[i] = read_byte(state);
    } else {
        fields[0] = first;
        source_bytes(state, fields + 1, 4);
    }
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

PatternCell* allocate_cells(PlayerState& state, uint32_t rows) {
    const uint64_t count = uint64_t{rows} * state.song.channel_count;
    return static_cast<PatternCell*>(player_alloc(state, count * sizeof(PatternCell)));
}

// A rule set may read a pattern header as long as its length field says,
// shorter or longer than 9 bytes; the others read 9 bytes.
void skip_rest_of_pattern_header(PlayerState& state, const uint8_t* header) {
    if (!state.rules->pattern_header_sized_by_field) return;
    source_skip(state, read_le32(header) - PATTERN_HEADER_BYTES);
}

LoadError load_pattern(PlayerState& state, Pattern& pattern) {
    uint8_t header[PATTERN_HEADER_BYTES];
    source_bytes(state, header, PATTERN_HEADER_BYTES);
    skip_rest_of_pattern_header(state, header);
    pattern.rows = read_le16(header + 5);
    pattern.packed_size = read_le16(header + 7);
    if (pattern.packed_size == 0) return LoadError::none;
    if (pattern.rows == 0 || pattern.rows > MAX_PATTERN_ROWS) return LoadError::pattern_rows;
    pattern.cells = allocate_cells(state, pattern.rows);
    if (pattern.cells == nullptr) return LoadError::out_of_memory;
    const uint32_t count = uint32_t{pattern.rows} * state.song.channel_count;
    for (uint32_t i = 0; i < count; ++i) {
        PatternCell cell = read_cell(state);
        if (cell.instrument > state.song.instrument_count) cell.instrument = 0;
        pattern.cells[i] = cell;
    }
    return LoadError::none;
}

}  // namespace

LoadError load_patterns(PlayerState& state, uint16_t file_pattern_count) {
    Song& song = state.song;
    for (uint32_t p = 0; p < file_pattern_count; ++p) {
        if (LoadError error = load_pattern(state, song.pattern_table[p]);
            error != LoadError::none) {
            return error;
        }
    }
    // Patterns the order list plays but the file doesn't hold: empty rows
    // that do have cells.
    for (uint32_t p = file_pattern_count; p < song.pattern_count; ++p) {
        Pattern& pattern = song.pattern_table[p];
        pattern.rows = SYNTHETIC_PATTERN_ROWS;
        pattern.packed_size = 0;
        pattern.cells = allocate_cells(state, SYNTHETIC_PATTERN_ROWS);
        if (pattern.cells == nullptr) return LoadError::out_of_memory;
    }
    return LoadError::none;
}

}  // namespace tolka
