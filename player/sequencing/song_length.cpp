// The song-length scan: the sequencer's tick step on a scratch state, the
// ticks' frames added up, and the state at every row's tick 0 remembered to
// find the first one that comes back.
#include "player/sequencing/song_length.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/interrupt.h"
#include "player/sequencing/sequencer.h"

namespace tolka {

namespace {

// The scratch copy: its own channels and voices, the song's records shared
// (read only, except the finetunes that SavedFinetunes puts back).
struct ScratchState {
    std::unique_ptr<PlayerState> state = make_player_state();
    std::vector<Channel> channels;
    std::vector<Voice> voices;
};

void copy_sequencer_fields(const PlayerState& from, PlayerState& to) {
    to.song = from.song;
    to.profile = from.profile;
    to.samples_left = from.samples_left;
    to.global_volume = from.global_volume;
    to.tick = from.tick;
    to.speed = from.speed;
    to.order = from.order;
    to.row = from.row;
    to.pattern_delay_ticks = from.pattern_delay_ticks;
    to.next_order.store(from.next_order.load());
    to.next_row.store(from.next_row.load());
    to.samples_per_tick = from.samples_per_tick;
    to.global_volslide_memory = from.global_volslide_memory;
    to.pattern_start_row = from.pattern_start_row;
    to.profile = from.profile;
    to.rules = from.rules;  // the steps that run differ by rule set
}

void make_scratch(const PlayerState& loaded, bool no_loop, ScratchState& scratch) {
    PlayerState& state = *scratch.state;
    copy_sequencer_fields(loaded, state);
    const uint32_t channels = loaded.song.channel_count;
    if (loaded.channel_states != nullptr) {
        scratch.channels.assign(loaded.channel_states, loaded.channel_states + channels);
    }
    if (loaded.voices != nullptr) {
        scratch.voices.assign(loaded.voices, loaded.voices + 2 * size_t{channels});
    }
    // Each channel points at one of its own two voices; keep which one.
    for (Channel& channel : scratch.channels) {
        if (channel.voice != nullptr)
            channel.voice = &scratch.voices[channel.voice - loaded.voices];
    }
    state.channel_states = scratch.channels.empty() ? nullptr : scratch.channels.data();
    state.voices = scratch.voices.empty() ? nullptr : scratch.voices.data();
    state.no_loop = no_loop ? 1 : 0;
    state.on_song_end = nullptr;
}

// Effect E5 writes into the song's Sample records; the scan must leave the
// song as the renderer will find it.
class SavedFinetunes {
  public:
    explicit SavedFinetunes(const Song& song) {
        for (uint32_t i = 0; song.instruments != nullptr && i < song.instrument_count; ++i) {
            for (Sample* sample : song.instruments[i].samples) {
                if (sample != nullptr) saved_.push_back({sample, sample->finetune});
            }
        }
    }
    ~SavedFinetunes() {
        for (const auto& [sample, finetune] : saved_) sample->finetune = finetune;
    }
    SavedFinetunes(const SavedFinetunes&) = delete;
    SavedFinetunes& operator=(const SavedFinetunes&) = delete;

  private:
    std::vector<std::pair<Sample*, int8_t>> saved_;
};

struct RowStart {
    int32_t order;
    int32_t row;
};

// Everything that decides what comes after a row's tick 0, hashed (FNV-1a).
// Taken once the row's own effects have applied: a row that sets the speed
// or the tempo, plans a jump or a delay, or stands for a row past the
// pattern's end then looks the same on every visit.
uint64_t state_key(const PlayerState& state) {
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ (static_cast<uint64_t>(value) >> (8 * byte) & 0xFF)) * 1099511628211ull;
        }
    };
    mix(state.order);
    mix(state.row);
    mix(state.speed);
    mix(state.samples_per_tick);
    mix(state.pattern_start_row);
    mix(state.pattern_delay_ticks);
    mix(state.next_order.load());
    mix(state.next_row.load());
    for (uint32_t c = 0; c < state.song.channel_count && state.channel_states != nullptr; ++c) {
        mix(state.channel_states[c].memory.loop_count);
        mix(state.channel_states[c].memory.loop_row);
    }
    return hash;
}

struct Visit {
    RowStart start;
    uint64_t frames;
};

// How often the scan looks at the interrupt flag, in ticks.
constexpr uint64_t INTERRUPT_CHECK_TICKS = 4096;

}  // namespace

SongLength measure_song_length(PlayerState& loaded, bool no_loop, const SongLengthLimits& limits,
                               RowStartFrames* row_starts) {
    SavedFinetunes finetunes(loaded.song);
    ScratchState scratch;
    make_scratch(loaded, no_loop, scratch);
    PlayerState& state = *scratch.state;

    SongLength length;
    length.frames = static_cast<uint64_t>(state.samples_left > 0 ? state.samples_left : 0);
    std::unordered_map<uint64_t, Visit> visited;
    uint64_t rows = 0;
    // Every tick costs a step per channel, and a song without channels
    // still costs its tick.
    const uint64_t work_per_tick = std::max<uint64_t>(state.song.channel_count, 1);
    const uint64_t max_ticks = std::min(limits.max_ticks, limits.max_work / work_per_tick);
    for (uint64_t ticks = 0; ticks < max_ticks; ++ticks) {
        if (ticks % INTERRUPT_CHECK_TICKS == 0 && interrupt_signal() != 0) break;
        const bool row_start = state.tick == 0;
        if (!sequencer_step(state)) {
            length.end = SongEnd::stops;
            return length;
        }
        if (row_start) {
            const RowStart start{state.order, state.row};
            if (row_starts != nullptr) {
                const auto position =
                    static_cast<uint32_t>(start.order << 16 | (start.row & 0xFFFF));
                row_starts->try_emplace(position, length.frames);
            }
            const auto [seen, first] =
                visited.try_emplace(state_key(state), Visit{start, length.frames});
            const Visit& visit = seen->second;
            if (!first && visit.start.order == start.order && visit.start.row == start.row) {
                length.end = SongEnd::loops;
                length.loop_order = start.order;
                length.loop_row = start.row;
                length.loop_frames = visit.frames;
                return length;
            }
            if (++rows > limits.max_rows) break;
        }
        length.frames += static_cast<uint64_t>(state.samples_per_tick);
        if (length.frames > limits.max_frames) break;
    }
    return length;
}

}  // namespace tolka
