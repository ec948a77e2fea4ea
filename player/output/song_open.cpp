// Reading a song into a PlayerState from start to finish, and releasing it.
#include <memory>

#include "player/formats/format_table.h"
#include "player/player.h"
#include "player/rules/rule_sets.h"
#include "player/song/loader.h"
#include "player/song/sources.h"

namespace tolka {

const char* load_error_text(LoadError error) {
    switch (error) {
        case LoadError::none:
            return "no error";
        case LoadError::song_length:
            return "song length 0 or above 256";
        case LoadError::no_patterns:
            return "pattern count 0";
        case LoadError::channel_count:
            return "channel count 0 or above 64";
        case LoadError::pattern_rows:
            return "pattern with 0 or more than 256 rows";
        case LoadError::too_many_samples:
            return "instrument with more than 16 samples";
        case LoadError::sample_header_size:
            return "sample header size above 40";
        case LoadError::sample_too_long:
            return "sample of 4194304 frames or more";
        case LoadError::out_of_memory:
            return "song memory over 256 MiB";
        case LoadError::mod_song_length:
            return "MOD song length 0 or above 128";
        case LoadError::mod_channel_count:
            return "MOD channel count above 32";
    }
    return "unknown error";
}

LoadError open_song(PlayerState& state, const void* source, uintptr_t size_or_module,
                    uint32_t flags) {
    release_song(state);
    select_source(state, source, size_or_module, flags);
    choose_rule_set(state, (flags & PLAY_PROFILE_TRACKER) != 0 ? PlaybackProfile::tracker
                                                               : PlaybackProfile::classic);
    state.heap = std::make_unique<SongArena>();
    const LoadError error = load_any_song(state);
    state.source_close(state);
    if (error != LoadError::none) {
        release_song(state);
        return error;
    }
    // The song's format may have its own rule set, whatever the profile.
    choose_rule_set(state, state.profile);
    return error;
}

void release_song(PlayerState& state) {
    state.heap.reset();
    state.song = Song{};
    state.voices = nullptr;
    state.channel_states = nullptr;
}

}  // namespace tolka
