// One song from file to output: loading through the player's file source,
// planning how many frames to render from the song-length scan, and the
// block loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/common/command_line.h"
#include "apps/tolka-render/audio_output.h"
#include "apps/tolka-render/options.h"
#include "player/sequencing/song_length.h"
#include "player/song/player_state.h"

namespace tolka {

constexpr uint64_t FRAMES_PER_SECOND = 48000;

struct LoadedSong {
    std::unique_ptr<PlayerState> state;  // null when the song was not loaded
    std::string error;                   // why not: the file layer's or the loader's reason
};

// Opens the song through the player's own file source and read cache, as
// the viewer does, so that what it refuses (a folder, a FIFO, a device, a
// damaged song) it refuses alike. The end of a no-loop song is recorded in
// song_ended, since no output stream is there to stop.
// `separation`: the stereo separation in percent of formats that pan hard
// left and right (MOD).
LoadedSong load_song_file(const std::string& path, uint32_t master_volume, PlaybackProfile profile,
                          uint32_t separation = DEFAULT_SEPARATION);

enum class StopReason : uint8_t { song_end, loop_point, loops_done, time_limit, no_end_found };

struct RenderPlan {
    SongLength once;  // the played-once scan
    uint64_t frames = 0;
    bool no_loop = true;
    StopReason reason = StopReason::song_end;
    uint64_t fade_frames = 0;  // --fade, for a rendering that --seconds or --loops cut
};

// How long to render: played once by default (to the end or to the first
// jump back), N passes through the loop point with --loops, capped by
// --seconds, and 3600 s for a song with no end found.
RenderPlan plan_render(PlayerState& state, const RenderOptions& options);

struct RenderResult {
    uint64_t frames = 0;
    bool write_failed = false;
    bool interrupted = false;
};

// Renders plan.frames frames (fewer if a signal arrives), the last
// plan.fade_frames of them fading out, calling
// `progress` with the frames written after every block.
RenderResult render_song(PlayerState& state, const RenderPlan& plan, AudioOutput& output,
                         const std::function<void(uint64_t)>& progress);

const char* stop_reason_text(StopReason reason);
// The song's title without the spaces that pad it in the file.
std::string display_title(const char* title);
// "165.438 s, ends" / "... loops back to order 3, row 0 (at 45.120 s)" /
// "no end found within 2 hours".
std::string played_once_text(const SongLength& length);

}  // namespace tolka
