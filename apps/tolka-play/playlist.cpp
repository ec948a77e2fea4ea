#include "apps/tolka-play/playlist.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "apps/common/song_file.h"
#include "platform/file.h"
#include "player/player.h"
#include "player/sequencing/song_length.h"
#include "player/song/loader.h"

namespace tolka {

std::vector<size_t> playlist_order(size_t count, bool shuffle) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    if (shuffle) {
        std::random_device seed;
        std::shuffle(order.begin(), order.end(), std::mt19937(seed()));
    }
    return order;
}

SongFacts probe_song(const std::string& path, uint32_t profile_flag) {
    SongFacts facts;
    const std::string problem = song_file_problem(path);
    if (!problem.empty()) {
        facts.error = "cannot open " + path + ": " + problem;
        return facts;
    }
    FileOpenError why = FileOpenError::none;
    FileHandle* file = file_open_shared(path.c_str(), &why);
    if (file == nullptr) {
        facts.error = "cannot open " + path + ": " + file_open_error_text(why);
        return facts;
    }
    file_close(file);
    auto probe = make_player_state();
    const LoadError error = open_song(*probe, path.c_str(), 0, SOURCE_FILE | profile_flag);
    if (error != LoadError::none) {
        const std::string other_kind = not_a_module_reason(path);
        facts.error = other_kind.empty()
                          ? path + " is not a song this player takes: " + load_error_text(error)
                          : path + ": " + other_kind;
        return facts;
    }
    const SongLength length = measure_song_length(*probe, true);
    facts.song_length = probe->song.song_length;
    if (length.end != SongEnd::unknown) facts.length_ms = length.frames * 1000 / 48000;
    release_song(*probe);
    return facts;
}

}  // namespace tolka
