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

namespace {

uint64_t frames_to_ms(uint64_t frames) {
    return frames * 1000 / 48000;
}

}  // namespace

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
    RowStartFrames row_starts;
    const SongLength length = measure_song_length(*probe, true, {}, &row_starts);
    facts.song_length = probe->song.song_length;
    facts.loops = length.end == SongEnd::loops;
    if (length.end != SongEnd::unknown) facts.length_ms = frames_to_ms(length.frames);
    facts.rows.reserve(row_starts.size());
    for (const auto& [position, frames] : row_starts) {
        facts.rows.push_back({position, frames_to_ms(frames)});
    }
    std::sort(facts.rows.begin(), facts.rows.end(),
              [](const RowTime& a, const RowTime& b) { return a.position < b.position; });
    // A song that runs off its end goes on at its restart position.
    const auto restart = row_starts.find(uint32_t{probe->song.restart_position} << 16);
    if (facts.loops) {
        facts.loop_ms = frames_to_ms(length.loop_frames);
    } else if (restart != row_starts.end()) {
        facts.loop_ms = frames_to_ms(restart->second);
    }
    release_song(*probe);
    return facts;
}

}  // namespace tolka
