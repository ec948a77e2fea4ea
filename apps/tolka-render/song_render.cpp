#include "apps/tolka-render/song_render.h"

#include <algorithm>
#include <cstdio>

#include "apps/common/song_file.h"
#include "apps/tolka-render/fade.h"
#include "platform/file.h"
#include "platform/interrupt.h"
#include "player/mixing/renderer.h"
#include "player/player.h"
#include "player/song/loader.h"

namespace tolka {

namespace {

// A song whose end or loop the scan can't find renders this long at most.
constexpr uint64_t NO_END_FRAME_LIMIT = 3600 * FRAMES_PER_SECOND;

void mark_song_end(PlayerState& state) {
    state.song_ended.store(1, std::memory_order_relaxed);
}

// The frames of `passes` passes through the loop point of a looping scan.
uint64_t looped_frames(const SongLength& length, uint32_t passes) {
    const uint64_t pass = length.frames - length.loop_frames;
    return length.loop_frames + uint64_t{passes} * pass;
}

std::string seconds_text(uint64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / FRAMES_PER_SECOND);
    return text;
}

}  // namespace

LoadedSong load_song_file(const std::string& path, uint32_t master_volume, PlaybackProfile profile,
                          uint32_t separation) {
    LoadedSong loaded;
    // The system and the file layer say why a file can't be read; the
    // loader would only see a song of length 0.
    loaded.error = song_file_problem(path);
    if (!loaded.error.empty()) return loaded;
    FileOpenError why = FileOpenError::none;
    FileHandle* file = file_open_shared(path.c_str(), &why);
    if (file == nullptr) {
        loaded.error = file_open_error_text(why);
        return loaded;
    }
    file_close(file);
    auto state = make_player_state();
    state->separation_cut = static_cast<uint8_t>(DEFAULT_SEPARATION - separation);
    const uint32_t profile_flag = profile == PlaybackProfile::tracker ? PLAY_PROFILE_TRACKER : 0;
    const LoadError error = open_song(*state, path.c_str(), 0, SOURCE_FILE | profile_flag);
    if (error != LoadError::none) {
        // A picture or a text file is named as what it is, not by the first
        // header field that fails.
        loaded.error = not_a_module_reason(path);
        if (loaded.error.empty()) loaded.error = load_error_text(error);
        return loaded;
    }
    state->on_song_end = mark_song_end;
    state->master_volume = master_volume;
    loaded.state = std::move(state);
    return loaded;
}

RenderPlan plan_render(PlayerState& state, const RenderOptions& options) {
    RenderPlan plan;
    plan.once = measure_song_length(state, true);
    SongLength measured = plan.once;
    if (!options.loops) {
        plan.frames = plan.once.frames;
        plan.reason =
            plan.once.end == SongEnd::stops ? StopReason::song_end : StopReason::loop_point;
    } else {
        // Passes through the loop point: a song that runs off its end goes
        // on at its restart position.
        plan.no_loop = false;
        plan.frames = UINT64_MAX;  // --loops 0: until --seconds
        plan.reason = StopReason::time_limit;
        if (*options.loops > 0) {
            measured = measure_song_length(state, false);
            plan.frames = looped_frames(measured, *options.loops);
            plan.reason = StopReason::loops_done;
        }
    }
    if (measured.end == SongEnd::unknown && plan.frames != UINT64_MAX) {
        plan.frames = NO_END_FRAME_LIMIT;
        plan.reason = StopReason::no_end_found;
    }
    if (options.frame_limit && *options.frame_limit < plan.frames) {
        plan.frames = *options.frame_limit;
        plan.reason = StopReason::time_limit;
    }
    // Only a cut needs a fade: a song's own end is as its author made it.
    if (plan.reason == StopReason::time_limit || plan.reason == StopReason::loops_done) {
        plan.fade_frames = std::min(options.fade_frames, plan.frames);
    }
    state.no_loop = plan.no_loop ? 1 : 0;
    return plan;
}

RenderResult render_song(PlayerState& state, const RenderPlan& plan, AudioOutput& output,
                         const std::function<void(uint64_t)>& progress) {
    RenderResult result;
    while (result.frames < plan.frames) {
        if (interrupt_signal() != 0) {
            result.interrupted = true;
            break;
        }
        const int32_t index = state.write_index;
        render_block(state);
        const bool ended = state.song_ended.load(std::memory_order_relaxed) != 0;
        // The block in which the song ended holds its last frames.
        const uint64_t block_frames = ended ? uint64_t(state.last_block_frames) : BLOCK_FRAMES;
        const uint64_t frames = std::min(block_frames, plan.frames - result.frames);
        fade_out(state.output_ring[index], static_cast<uint32_t>(frames), result.frames,
                 plan.frames, plan.fade_frames);
        if (!output.write(state.output_ring[index], static_cast<uint32_t>(frames))) {
            result.write_failed = true;
            break;
        }
        result.frames += frames;
        if (progress) progress(result.frames);
        if (ended) break;
    }
    return result;
}

const char* stop_reason_text(StopReason reason) {
    switch (reason) {
        case StopReason::song_end:
            return "end of song";
        case StopReason::loop_point:
            return "loop point";
        case StopReason::loops_done:
            return "loops done";
        case StopReason::time_limit:
            return "time limit";
        case StopReason::no_end_found:
            return "no end found";
    }
    return "";
}

std::string display_title(const char* title) {
    const std::string text = title;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string played_once_text(const SongLength& length) {
    switch (length.end) {
        case SongEnd::stops:
            return seconds_text(length.frames) + ", ends";
        case SongEnd::loops: {
            char text[96];
            std::snprintf(text, sizeof text, ", loops back to order %d, row %d (at %s)",
                          length.loop_order, length.loop_row,
                          seconds_text(length.loop_frames).c_str());
            return seconds_text(length.frames) + text;
        }
        case SongEnd::unknown:
            break;
    }
    return "no end found within 2 hours";
}

}  // namespace tolka
