// load_song: the song header, the title, the per-channel records; patterns
// and instruments follow in their own units.
#include "player/song/loader.h"

#include <algorithm>
#include <cstring>

#include "player/song/loader_steps.h"
#include "player/song/sources.h"
#include "player/song/tempo.h"

namespace tolka {

namespace {

constexpr uint32_t SONG_HEADER_BYTES = 336;  // through the order table
constexpr uint32_t HEADER_SIZE_ORIGIN = 60;  // the header size counts from here
constexpr int TITLE_OFFSET = 17;
constexpr int TITLE_BYTES = 20;
constexpr int TRACKER_NAME_OFFSET = 38;
constexpr int TRACKER_NAME_BYTES = 20;
constexpr const char* XM_ID = "Extended Module: ";
constexpr size_t XM_ID_BYTES = 17;

void copy_title(PlayerState& state, const uint8_t* header) {
    copy_text(state.title, sizeof state.title, header + TITLE_OFFSET, TITLE_BYTES);
}

void store_song_header(Song& song, const uint8_t* header) {
    song.song_length = read_le16(header + 64);
    song.restart_position = read_le16(header + 66);
    song.channel_count = header[68];
    song.instrument_count = header[72];
    song.flags = read_le16(header + 74);
    song.default_speed = read_le16(header + 76);
    song.default_bpm = read_le16(header + 78);
    std::memcpy(song.order_table, header + 80, sizeof song.order_table);
}

uint8_t highest_played_pattern(const Song& song) {
    return *std::max_element(song.order_table, song.order_table + song.song_length);
}

size_t align_up(size_t offset, size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

}  // namespace

void copy_text(char* out, size_t out_size, const uint8_t* bytes, size_t count) {
    size_t length = 0;
    for (size_t i = 0; i < count && length + 1 < out_size; ++i) {
        if (bytes[i] >= 0x20 && bytes[i] <= 0x7F) out[length++] = static_cast<char>(bytes[i]);
    }
    out[length] = '\0';
}

// One block holds, in this order: voices, channel_states, pattern_table,
// instruments.
LoadError allocate_records(PlayerState& state) {
    Song& song = state.song;
    const size_t voices_at = 0;
    const size_t channels_at =
        align_up(voices_at + sizeof(Voice) * 2 * song.channel_count, alignof(Channel));
    const size_t patterns_at =
        align_up(channels_at + sizeof(Channel) * song.channel_count, alignof(Pattern));
    const size_t instruments_at =
        align_up(patterns_at + sizeof(Pattern) * song.pattern_count, alignof(Instrument));
    const size_t total = instruments_at + sizeof(Instrument) * song.instrument_count;
    auto* block = static_cast<uint8_t*>(player_alloc(state, total));
    if (block == nullptr) return LoadError::out_of_memory;
    state.voices = reinterpret_cast<Voice*>(block + voices_at);
    state.channel_states = reinterpret_cast<Channel*>(block + channels_at);
    song.pattern_table = reinterpret_cast<Pattern*>(block + patterns_at);
    song.instruments = reinterpret_cast<Instrument*>(block + instruments_at);
    for (uint32_t c = 0; c < song.channel_count; ++c) {
        state.voices[2 * c].step_int = 1;
        state.channel_states[c].voice = &state.voices[2 * c];
    }
    return LoadError::none;
}

void reset_sequencer(PlayerState& state) {
    set_tempo(state, state.song.default_bpm);
    state.global_volume = 64;
    state.speed = state.song.default_speed;
    state.samples_left = 0;
    state.tick = 0;
    state.order = 0;
    state.row = 0;
    state.pattern_delay_ticks = 0;
    state.next_order.store(0, std::memory_order_relaxed);
    state.next_row.store(0, std::memory_order_relaxed);
    state.global_volslide_memory = 0;
    state.pattern_start_row = 0;
}

void* player_alloc(PlayerState& state, uint64_t size) {
    if (!state.heap) return nullptr;
    return state.heap->allocate(size);
}

bool player_has_room(const PlayerState& state, uint64_t size) {
    return state.heap && size <= SONG_ARENA_CEILING - state.heap->bytes_in_use();
}

bool detect_xm(const uint8_t* start) {
    return std::memcmp(start, XM_ID, XM_ID_BYTES) == 0;
}

LoadError load_song(PlayerState& state) {
    state.source_open(state);
    return read_xm_song(state);
}

LoadError read_xm_song(PlayerState& state) {
    state.song = Song{};
    state.voices = nullptr;
    state.channel_states = nullptr;

    uint8_t header[SONG_HEADER_BYTES];
    source_bytes(state, header, SONG_HEADER_BYTES);
    source_seek(state, static_cast<int32_t>(HEADER_SIZE_ORIGIN + read_le32(header + 60)), false);
    copy_title(state, header);
    copy_text(state.tracker_name, sizeof state.tracker_name, header + TRACKER_NAME_OFFSET,
              TRACKER_NAME_BYTES);

    Song& song = state.song;
    store_song_header(song, header);
    const uint16_t file_pattern_count = read_le16(header + 70);
    if (song.song_length == 0 || song.song_length > 256) return LoadError::song_length;
    if (file_pattern_count == 0) return LoadError::no_patterns;
    song.pattern_count =
        std::max<uint16_t>(file_pattern_count, uint16_t(highest_played_pattern(song) + 1));
    if (song.channel_count == 0 || song.channel_count > MAX_CHANNELS) {
        return LoadError::channel_count;
    }

    if (LoadError error = allocate_records(state); error != LoadError::none) return error;
    reset_sequencer(state);
    if (LoadError error = load_patterns(state, file_pattern_count); error != LoadError::none) {
        return error;
    }
    return load_instruments(state);
}

}  // namespace tolka
