#include "apps/tolka-render/song_render.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "player/loader.h"
#include "player/player.h"

namespace tolka {

namespace {

void mark_song_end(PlayerState& state) {
    state.song_ended.store(1, std::memory_order_relaxed);
}

// Plain stdio: a stream would throw on a read error (a directory, say).
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    uint8_t chunk[65536];
    size_t got = 0;
    errno = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    if (failed) error = errno != 0 ? std::strerror(errno) : "read error";
    std::fclose(file);
    return !failed;
}

}  // namespace

LoadedSong load_song_file(const std::string& path, bool loop, uint32_t master_volume) {
    LoadedSong loaded;
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes, loaded.error)) return loaded;
    auto state = make_player_state();
    const LoadError error = open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY);
    if (error != LoadError::none) {
        loaded.error = load_error_text(error);
        return loaded;
    }
    state->no_loop = loop ? 0 : 1;
    state->on_song_end = mark_song_end;
    state->master_volume = master_volume;
    loaded.state = std::move(state);
    return loaded;
}

}  // namespace tolka
