// The MOD loader: the header (title, sample headers, order list, tag), the
// patterns of 64 rows of 4-byte cells, then each sample's signed 8-bit data.
#include <algorithm>
#include <cstring>

#include "player/formats/mod/mod_format.h"
#include "player/formats/mod/mod_periods.h"
#include "player/song/loader_steps.h"

namespace tolka {

namespace {

constexpr uint32_t TITLE_BYTES = 20;
constexpr uint32_t SAMPLES_AT = 20;
constexpr uint32_t SAMPLE_HEADER_BYTES = 30;
constexpr uint32_t ORDER_BYTES = 128;
constexpr uint32_t TAG_BYTES = 4;
constexpr uint32_t CELL_BYTES = 4;
constexpr uint32_t TAGGED_SAMPLES = 31;
constexpr uint32_t UNTAGGED_SAMPLES = 15;
constexpr uint32_t HEADER_BYTES = MOD_TAG_OFFSET + TAG_BYTES;
constexpr uint8_t MAX_VOLUME = 64;
constexpr uint8_t MAX_ORDER_ENTRY = 127;
constexpr uint8_t UNTAGGED_MAX_PATTERN = 63;
constexpr uint32_t SPLIT_HALF_CHANNELS = 4;
constexpr uint16_t MOD_SPEED = 6;
constexpr uint16_t MOD_BPM = 125;
constexpr uint8_t CENTRE_PANNING = 128;
constexpr int32_t FINETUNE_UNIT = 16;  // Sample::finetune in 128ths of a semitone

uint16_t read_be16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Where the song length, restart byte and order list start.
uint32_t song_fields_at(uint32_t samples) {
    return SAMPLES_AT + samples * SAMPLE_HEADER_BYTES;
}

uint32_t sample_frames(const uint8_t* header) {
    return 2u * read_be16(header + 22);
}

bool printable_or_zero(const uint8_t* bytes, uint32_t count) {
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0 || b >= 0x20; });
}

}  // namespace

bool detect_untagged_mod(const uint8_t* start) {
    const uint8_t* fields = start + song_fields_at(UNTAGGED_SAMPLES);
    const uint8_t length = fields[0];
    if (length == 0 || length > ORDER_BYTES) return false;
    if (!printable_or_zero(start, TITLE_BYTES)) return false;
    const uint8_t* orders = fields + 2;
    if (std::any_of(orders, orders + ORDER_BYTES,
                    [](uint8_t entry) { return entry > UNTAGGED_MAX_PATTERN; })) {
        return false;
    }
    uint32_t frames = 0;
    for (uint32_t i = 0; i < UNTAGGED_SAMPLES; ++i) {
        const uint8_t* header = start + SAMPLES_AT + i * SAMPLE_HEADER_BYTES;
        if (header[24] > 0x0F || header[25] > MAX_VOLUME) return false;
        frames += sample_frames(header);
    }
    return frames != 0;
}

namespace {

struct ModShape {
    ModTag tag;
    uint32_t samples;
    uint32_t header_bytes;
    uint16_t file_patterns;  // as the song plays them (split halves joined)
};

ModShape read_shape(const uint8_t* header) {
    ModShape shape{read_mod_tag(header + MOD_TAG_OFFSET), TAGGED_SAMPLES, HEADER_BYTES, 0};
    if (shape.tag.channels == 0) {
        shape.tag = {4, "Amiga tracker (15 samples)", false};
        shape.samples = UNTAGGED_SAMPLES;
        shape.header_bytes = song_fields_at(UNTAGGED_SAMPLES) + 2 + ORDER_BYTES;
    }
    return shape;
}

// The order list as the song plays it. The file stores every pattern up to
// the highest entry of all 128, played or not, so each played one is there.
void store_orders(Song& song, ModShape& shape, const uint8_t* orders) {
    uint8_t highest = 0;
    for (uint32_t i = 0; i < ORDER_BYTES; ++i) {
        uint8_t entry = orders[i] & MAX_ORDER_ENTRY;
        if (shape.tag.split_patterns) entry /= 2;
        song.order_table[i] = entry;
        highest = std::max(highest, entry);
    }
    shape.file_patterns = static_cast<uint16_t>(highest + 1);
}

// E5x's finetune is a signed nibble (8..F are -8..-1) where the XM
// tracker's rules read x - 8: the loader stores it the XM way.
uint8_t stored_param(uint8_t effect, uint8_t param) {
    constexpr uint8_t EXTENDED = 0xE;
    constexpr uint8_t SET_FINETUNE = 0x5;
    if (effect != EXTENDED || param >> 4 != SET_FINETUNE) return param;
    return static_cast<uint8_t>(SET_FINETUNE << 4 | ((param + 8) & 0x0F));
}

PatternCell read_cell(const uint8_t* bytes, uint8_t instrument_count) {
    const uint32_t period = uint32_t(bytes[0] & 0x0F) << 8 | bytes[1];
    uint8_t instrument = static_cast<uint8_t>((bytes[0] & 0xF0) | bytes[2] >> 4);
    if (instrument > instrument_count) instrument = 0;
    const auto effect = static_cast<uint8_t>(bytes[2] & 0x0F);
    return {mod_period_note(period), instrument, 0, effect, stored_param(effect, bytes[3])};
}

// Reads `channels` channels of every row into the pattern, from channel
// `first` on (a split pattern's second half starts at 4).
void read_cells(PlayerState& state, Pattern& pattern, uint32_t first, uint32_t channels) {
    const uint32_t width = state.song.channel_count;
    uint8_t row[MOD_MAX_CHANNELS * CELL_BYTES];
    for (uint32_t r = 0; r < MOD_ROWS; ++r) {
        source_bytes(state, row, channels * CELL_BYTES);
        for (uint32_t c = 0; c < channels; ++c) {
            pattern.cells[r * width + first + c] =
                read_cell(row + c * CELL_BYTES, state.song.instrument_count);
        }
    }
}

LoadError load_mod_patterns(PlayerState& state, const ModShape& shape) {
    Song& song = state.song;
    const uint64_t pattern_bytes = uint64_t{MOD_ROWS} * song.channel_count * sizeof(PatternCell);
    if (!player_has_room(state, pattern_bytes * shape.file_patterns)) {
        return LoadError::out_of_memory;
    }
    for (uint32_t p = 0; p < shape.file_patterns; ++p) {
        Pattern& pattern = song.pattern_table[p];
        pattern.rows = MOD_ROWS;
        pattern.cells = static_cast<PatternCell*>(player_alloc(state, pattern_bytes));
        if (pattern.cells == nullptr) return LoadError::out_of_memory;
        if (shape.tag.split_patterns) {
            read_cells(state, pattern, 0, SPLIT_HALF_CHANNELS);
            read_cells(state, pattern, SPLIT_HALF_CHANNELS, SPLIT_HALF_CHANNELS);
        } else {
            read_cells(state, pattern, 0, song.channel_count);
        }
    }
    return LoadError::none;
}

// A loop start past the sample's end given in bytes rather than words, as
// some early songs do, is halved when that puts the loop inside.
uint32_t loop_start_frames(uint32_t start, uint32_t loop_length, uint32_t length) {
    if (start + loop_length > length && start / 2 + loop_length <= length) return start / 2;
    return start;
}

void store_sample_header(Sample& sample, const uint8_t* header) {
    sample.length = sample_frames(header);
    const int32_t finetune =
        (header[24] & 0x08) ? int32_t(header[24] & 0x0F) - 16 : int32_t(header[24] & 0x0F);
    sample.finetune = static_cast<int8_t>(finetune * FINETUNE_UNIT);
    sample.volume = std::min(header[25], MAX_VOLUME);
    sample.panning = CENTRE_PANNING;
    const uint32_t loop_length = 2u * read_be16(header + 28);
    sample.loop_start = loop_start_frames(2u * read_be16(header + 26), loop_length, sample.length);
    sample.loop_length = loop_length;
    // A loop of one word is the tracker's mark for no loop.
    repair_loop(sample, loop_length > 2 ? LOOP_FORWARD : LOOP_NONE);
}

// Signed 8-bit frames: the bytes are read into the back of the frame area
// and widened from the front, which never overtakes a byte not yet read.
void read_sample_data(PlayerState& state, Sample& sample) {
    auto* area = reinterpret_cast<uint8_t*>(sample.data);
    uint8_t* bytes = area + sample.length;
    source_bytes(state, bytes, sample.length);
    for (uint32_t i = 0; i < sample.length; ++i) {
        const uint8_t byte = bytes[i];
        sample.data[i] = static_cast<int16_t>(uint16_t(byte) << 8);
    }
}

LoadError load_mod_samples(PlayerState& state, const ModShape& shape, const uint8_t* header) {
    uint64_t needed = 0;
    for (uint32_t i = 0; i < shape.samples; ++i) {
        needed += sample_block_bytes(sample_frames(header + SAMPLES_AT + i * SAMPLE_HEADER_BYTES));
    }
    if (!player_has_room(state, needed)) return LoadError::out_of_memory;
    for (uint32_t i = 0; i < shape.samples; ++i) {
        const uint8_t* fields = header + SAMPLES_AT + i * SAMPLE_HEADER_BYTES;
        const uint32_t frames = sample_frames(fields);
        auto* sample = static_cast<Sample*>(player_alloc(state, sample_block_bytes(frames)));
        if (sample == nullptr) return LoadError::out_of_memory;
        sample->data =
            reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(sample) + sizeof(Sample));
        store_sample_header(*sample, fields);
        read_sample_data(state, *sample);
        write_wrap_frame(*sample);
        state.song.instruments[i].samples[0] = sample;
    }
    return LoadError::none;
}

void set_channel_sides(PlayerState& state) {
    for (uint32_t c = 0; c < state.song.channel_count; ++c) {
        state.channel_states[c].panning.value = amiga_channel_panning(state, c);
    }
}

}  // namespace

LoadError load_mod(PlayerState& state) {
    state.song = Song{};
    state.voices = nullptr;
    state.channel_states = nullptr;
    uint8_t header[HEADER_BYTES];
    source_bytes(state, header, HEADER_BYTES);
    ModShape shape = read_shape(header);
    source_seek(state, static_cast<int32_t>(shape.header_bytes), false);
    copy_text(state.title, sizeof state.title, header, TITLE_BYTES);
    copy_text(state.tracker_name, sizeof state.tracker_name,
              reinterpret_cast<const uint8_t*>(shape.tag.tracker), std::strlen(shape.tag.tracker));

    Song& song = state.song;
    song.format = SongFormat::mod;
    const uint8_t* fields = header + song_fields_at(shape.samples);
    if (fields[0] == 0 || fields[0] > ORDER_BYTES) return LoadError::mod_song_length;
    if (shape.tag.channels > MOD_MAX_CHANNELS) return LoadError::mod_channel_count;
    song.song_length = fields[0];
    song.restart_position = fields[1] < song.song_length ? fields[1] : 0;
    store_orders(song, shape, fields + 2);
    song.channel_count = shape.tag.channels;
    song.pattern_count = shape.file_patterns;
    song.instrument_count = static_cast<uint8_t>(shape.samples);
    song.default_speed = MOD_SPEED;
    song.default_bpm = MOD_BPM;

    if (LoadError error = allocate_records(state); error != LoadError::none) return error;
    reset_sequencer(state);
    set_channel_sides(state);
    if (LoadError error = load_mod_patterns(state, shape); error != LoadError::none) return error;
    return load_mod_samples(state, shape, header);
}

}  // namespace tolka
