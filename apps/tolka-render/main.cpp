// tolka-render: renders XM songs with the player's own block renderer to
// WAV or FLAC files or to raw PCM.
#include <unistd.h>

#include <cstdio>

#include "apps/common/output_path.h"
#include "apps/tolka-render/audio_output.h"
#include "apps/tolka-render/batch.h"
#include "apps/tolka-render/options.h"
#include "apps/tolka-render/song_render.h"
#include "platform/interrupt.h"
#include "player/formats/format_table.h"
#include "player/output/master_volume.h"

namespace tolka {
namespace {

constexpr const char* PROGRAM = "tolka-render";
constexpr int PROGRESS_EVERY_BLOCKS = 16;

void print_info(PlayerState& state) {
    const Song& song = state.song;
    std::printf("title: %s\n", display_title(state.title).c_str());
    std::printf("format: %s\n", song_format_name(song.format));
    std::printf("tracker: %s\n", display_title(state.tracker_name).c_str());
    std::printf("channels: %u\n", song.channel_count);
    std::printf("song length: %u (restart at %u)\n", song.song_length, song.restart_position);
    std::printf("patterns: %u\n", song.pattern_count);
    std::printf("instruments: %u\n", song.instrument_count);
    std::printf("period table: %s\n", (song.flags & LINEAR_PERIODS) != 0 ? "linear" : "Amiga");
    std::printf("speed: %u\n", song.default_speed);
    std::printf("BPM: %u\n", song.default_bpm);
    std::printf("profile: %s\n", profile_name(state.profile));
    const SongLength once = measure_song_length(state, true);
    std::printf("played once: %s\n", played_once_text(once).c_str());
    if (once.end != SongEnd::unknown) {
        std::printf("played once frames: %llu\n", static_cast<unsigned long long>(once.frames));
    }
}

int show_info(const RenderOptions& options) {
    int status = 0;
    for (size_t i = 0; i < options.songs.size(); ++i) {
        const std::string& song = options.songs[i];
        LoadedSong loaded =
            load_song_file(song, MASTER_VOLUME_UNITY, options.profile, options.separation);
        if (!loaded.state) {
            std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, song.c_str(), loaded.error.c_str());
            status = 1;
            continue;
        }
        // Several songs: each block of facts starts with its file.
        if (options.songs.size() > 1) std::printf("%sfile: %s\n", i == 0 ? "" : "\n", song.c_str());
        print_info(*loaded.state);
    }
    return status;
}

// "\r  heroes01.xm   45%  order  12 row  3" on standard error.
void show_progress(const std::string& song, const PlayerState& state, uint64_t frames,
                   uint64_t total) {
    const unsigned percent = total == 0 ? 100u : static_cast<unsigned>(frames * 100 / total);
    std::fprintf(stderr, "\r  %s %3u%%  order %3d row %3d\x1b[K", song.c_str(), percent,
                 state.order, state.row);
    std::fflush(stderr);
}

int render_single(const RenderOptions& options) {
    const std::string& song = options.songs.front();
    const std::string& out = options.output_path;
    const std::string refused = output_problem(out, options.songs, options.force);
    if (!refused.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, out.c_str(), refused.c_str());
        return 1;
    }
    LoadedSong loaded = load_song_file(song, master_volume_gain(options.volume_level),
                                       options.profile, options.separation);
    if (!loaded.state) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, song.c_str(), loaded.error.c_str());
        return 1;
    }
    PlayerState& state = *loaded.state;
    const RenderPlan plan = plan_render(state, options);
    // A signal during the length scan: stop before any file is made.
    if (interrupt_signal() != 0) return interrupt_exit_code();
    // Reports go where the PCM doesn't; the song's facts come first, so
    // that a long rendering shows what it renders.
    std::FILE* report = out == "-" ? stderr : stdout;
    std::fprintf(report, "title: %s\nchannels: %u\nplayed once: %s\n",
                 display_title(state.title).c_str(), state.song.channel_count,
                 played_once_text(plan.once).c_str());
    std::fflush(report);
    AudioOutput output;
    if (!output.open(out, options.output_kind)) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, out.c_str(), output.error().c_str());
        return 1;
    }
    const bool progress = isatty(STDERR_FILENO) != 0;
    uint64_t blocks = 0;
    const RenderResult result = render_song(state, plan, output, [&](uint64_t frames) {
        if (progress && blocks++ % PROGRESS_EVERY_BLOCKS == 0) {
            show_progress(song, state, frames, plan.frames);
        }
    });
    if (progress) std::fprintf(stderr, "\r\x1b[K");
    // A file cut short by a failed write is removed; after a signal, closing
    // finishes the header for what was written, unless nothing was.
    if (result.write_failed || (result.interrupted && result.frames == 0)) {
        output.discard();
    } else if (output.close()) {
        std::fprintf(report, "rendered: %.3f s (%s)\n",
                     static_cast<double>(result.frames) / FRAMES_PER_SECOND,
                     result.interrupted ? "interrupted" : stop_reason_text(plan.reason));
        return result.interrupted ? interrupt_exit_code() : 0;
    }
    if (result.interrupted && !result.write_failed) return interrupt_exit_code();
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, out.c_str(), output.error().c_str());
    return 1;
}

}  // namespace
}  // namespace tolka

int main(int argc, char** argv) {
    const tolka::ParsedOptions parsed = tolka::parse_options(argc, argv);
    if (const auto code =
            tolka::answer_command_line(parsed.line, tolka::PROGRAM, tolka::usage_text())) {
        return *code;
    }
    const tolka::RenderOptions& options = parsed.options;
    if (options.info_only) return tolka::show_info(options);
    tolka::catch_interrupts();
    if (!options.output_dir.empty()) return tolka::render_batch(options);
    return tolka::render_single(options);
}
