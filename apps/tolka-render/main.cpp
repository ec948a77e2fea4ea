// tolka-render: renders an XM song with the player's own block renderer to
// a WAV or FLAC file or to raw PCM.
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "apps/tolka-render/audio_output.h"
#include "apps/tolka-render/options.h"
#include "apps/tolka-render/song_render.h"
#include "player/master_volume.h"
#include "player/renderer.h"

namespace tolka {
namespace {

constexpr const char* PROGRAM = "tolka-render";
constexpr uint64_t FRAMES_PER_SECOND = 48000;
// A song whose order list never ends (a jump backwards) would render forever.
constexpr uint64_t DEFAULT_FRAME_LIMIT = 3600 * FRAMES_PER_SECOND;
constexpr int PROGRESS_EVERY_BLOCKS = 16;

void print_info(const PlayerState& state) {
    const Song& song = state.song;
    std::printf("title: %s\n", state.title);
    std::printf("channels: %u\n", song.channel_count);
    std::printf("song length: %u (restart at %u)\n", song.song_length, song.restart_position);
    std::printf("patterns: %u\n", song.pattern_count);
    std::printf("instruments: %u\n", song.instrument_count);
    std::printf("period table: %s\n", (song.flags & LINEAR_PERIODS) != 0 ? "linear" : "Amiga");
    std::printf("speed: %u\n", song.default_speed);
    std::printf("BPM: %u\n", song.default_bpm);
    std::printf("profile: %s\n", profile_name(state.profile));
}

void show_progress(const PlayerState& state, uint64_t frames) {
    std::fprintf(stderr, "\r  order %3d  row %3d  %8.1f s", state.order, state.row,
                 static_cast<double>(frames) / FRAMES_PER_SECOND);
    std::fflush(stderr);
}

struct RenderResult {
    uint64_t frames = 0;
    bool song_ended = false;
    bool write_failed = false;
};

RenderResult render(PlayerState& state, AudioOutput& output, uint64_t frame_limit) {
    RenderResult result;
    const bool progress = isatty(STDERR_FILENO) != 0;
    for (int block = 0; result.frames < frame_limit; ++block) {
        const int32_t index = state.write_index;
        render_block(state);
        const bool ended = state.song_ended.load(std::memory_order_relaxed) != 0;
        // The block in which the song ended holds its last frames.
        const uint64_t block_frames = ended ? state.last_block_frames : BLOCK_FRAMES;
        const uint64_t wanted = std::min<uint64_t>(block_frames, frame_limit - result.frames);
        if (!output.write(state.output_ring[index], static_cast<uint32_t>(wanted))) {
            result.write_failed = true;
            break;
        }
        result.frames += wanted;
        if (ended) {
            result.song_ended = true;
            break;
        }
        if (progress && block % PROGRESS_EVERY_BLOCKS == 0) show_progress(state, result.frames);
    }
    if (progress) std::fprintf(stderr, "\r%*s\r", 40, "");
    return result;
}

int run(const RenderOptions& options) {
    const uint32_t volume = master_volume_gain(options.volume_level);
    LoadedSong loaded = load_song_file(options.song_path, options.loop, volume, options.profile);
    if (!loaded.state) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.song_path.c_str(),
                     loaded.error.c_str());
        return 1;
    }
    PlayerState& state = *loaded.state;
    if (options.info_only) {
        print_info(state);
        return 0;
    }
    AudioOutput output;
    if (!output.open(options.output_path, options.output_kind)) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.output_path.c_str(),
                     output.error().c_str());
        return 1;
    }
    const RenderResult result =
        render(state, output, options.frame_limit.value_or(DEFAULT_FRAME_LIMIT));
    const bool closed = output.close();
    if (result.write_failed || !closed) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.output_path.c_str(),
                     output.error().c_str());
        return 1;
    }
    // Reports go where the PCM doesn't.
    std::FILE* report = options.output_path == "-" ? stderr : stdout;
    std::fprintf(report, "title: %s\nchannels: %u\nrendered: %.3f s (%s)\n", state.title,
                 state.song.channel_count, static_cast<double>(result.frames) / FRAMES_PER_SECOND,
                 result.song_ended ? "end of song" : "time limit");
    return 0;
}

}  // namespace
}  // namespace tolka

int main(int argc, char** argv) {
    const tolka::ParsedOptions parsed = tolka::parse_options(argc, argv);
    if (parsed.help) {
        std::fputs(tolka::usage_text(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", tolka::PROGRAM, parsed.error.c_str(),
                     tolka::usage_text());
        return 2;
    }
    return tolka::run(parsed.options);
}
