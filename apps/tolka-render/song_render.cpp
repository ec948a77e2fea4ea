#include "apps/tolka-render/song_render.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "player/loader.h"
#include "player/player.h"

namespace tolka {

namespace {

void mark_song_end(PlayerState& state) {
    state.song_ended.store(1, std::memory_order_relaxed);
}

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "read error";
        return false;
    }
    return true;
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
