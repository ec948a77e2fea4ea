#include "apps/tolka-render/song_render.h"

#include <algorithm>
#include <vector>

#include "platform/file.h"
#include "player/arena.h"
#include "player/loader.h"
#include "player/player.h"

namespace tolka {

namespace {

void mark_song_end(PlayerState& state) {
    state.song_ended.store(1, std::memory_order_relaxed);
}

// Only a regular file is read, whole, at the size it had when opened: a
// FIFO would block the open and a device such as /dev/zero never ends.
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    FileOpenError why = FileOpenError::none;
    FileHandle* file = file_open_shared(path.c_str(), &why);
    if (file == nullptr) {
        error = file_open_error_text(why);
        return false;
    }
    // A song can't take more memory than its arena holds, so a bigger file
    // is refused before anything is read.
    if (file_size(file) > SONG_ARENA_CEILING) {
        file_close(file);
        error = "larger than the song memory limit of 256 MiB";
        return false;
    }
    bytes.resize(file_size(file));
    uint64_t done = 0;
    while (done < bytes.size()) {
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<uint64_t>(bytes.size() - done, 1u << 20));
        const uint32_t got = file_read_at(file, done, bytes.data() + done, chunk);
        if (got == 0) break;
        done += got;
    }
    file_close(file);
    if (done != bytes.size()) {
        error = "read error";
        return false;
    }
    return true;
}

}  // namespace

LoadedSong load_song_file(const std::string& path, bool loop, uint32_t master_volume,
                          PlaybackProfile profile) {
    LoadedSong loaded;
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes, loaded.error)) return loaded;
    auto state = make_player_state();
    const uint32_t profile_flag = profile == PlaybackProfile::tracker ? PLAY_PROFILE_TRACKER : 0;
    const LoadError error =
        open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY | profile_flag);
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
