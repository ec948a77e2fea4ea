// tolka-snap: the viewer on the headless backend. It runs for a virtual
// time with scripted keys and writes the window as PNG, what the sound
// device played as WAV and a line of state; the same arguments always give
// the same files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/common/output_path.h"
#include "apps/tolka-snap/art_picture.h"
#include "apps/tolka-snap/options.h"
#include "apps/tolka-snap/png_file.h"
#include "apps/tolka-snap/state_json.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_window.h"
#include "player/player.h"
#include "viewer/controller.h"
#include "viewer/listed_pack.h"
#include "viewer/pack_folder.h"

namespace {

using namespace tolka;

// 48000 frames of 4 bytes a second: 192 bytes per virtual millisecond.
constexpr uint32_t AUDIO_BYTES_PER_MS = AUDIO_RATE * 4 / 1000;

constexpr const char* PROGRAM = "tolka-snap";

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

void play_one_ms(uint64_t) {
    headless_audio_play(AUDIO_BYTES_PER_MS);
}

void schedule_keys(const SnapOptions& options) {
    for (const ScriptedKey& key : options.keys) {
        if (key.hold) {
            headless_hold_key(key.virtual_key, key.from_ms, key.to_ms);
        } else {
            headless_tap_key(key.virtual_key, key.from_ms);
        }
    }
}

// Output paths are taken relative to where the program was started, not to
// the pack root it runs in.
std::string absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

int run(SnapOptions options) {
    // Outputs are checked before the run, so that a wrong name costs no run.
    for (const std::string* path : {&options.png_path, &options.wav_path}) {
        if (path->empty()) continue;
        const std::string problem = output_problem(*path, {}, true);
        if (!problem.empty()) return fail("cannot write '" + *path + "': " + problem);
    }
    options.png_path = absolute(options.png_path);
    options.wav_path = absolute(options.wav_path);
    // The quarrelwood layout runs in its folder; any other pack is listed.
    if (holds_classic_pack(options.root)) {
        if (chdir(options.root.c_str()) != 0) return fail("cannot enter '" + options.root + "'");
    } else {
        ListedOpening opening = open_listed_pack(options.root);
        if (!opening.pack) {
            // As tolka does: a pack that cannot be opened is refused, not shown black.
            std::fprintf(stderr, "%s: %s\n", PROGRAM, opening.error.c_str());
            return 2;
        }
        for (const std::string& note : opening.notes)
            std::fprintf(stderr, "%s: %s\n", PROGRAM, note.c_str());
        set_listed_pack(std::move(opening.pack));
    }
    headless_reset();
    headless_set_run_limit(options.ms);
    schedule_keys(options);
    if (!options.wav_path.empty()) {
        if (!headless_audio_capture_to(options.wav_path.c_str())) {
            return fail("cannot write '" + options.wav_path + "'");
        }
        headless_set_tick_hook(play_one_ms);
    }
    viewer_main();
    if (options.state) std::printf("%s\n", state_json(viewer_state()).c_str());
    player_stop();
    set_listed_pack(nullptr);
    if (!options.wav_path.empty() && !headless_audio_end_capture()) {
        return fail("cannot finish '" + options.wav_path + "'");
    }
    if (!options.png_path.empty() &&
        !write_png(options.png_path.c_str(), headless_framebuffer(), headless_client_width(),
                   headless_client_height())) {
        return fail("cannot write '" + options.png_path + "'");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SnapOptions options;
    const CommandLine line = parse_snap_options(argc, argv, options);
    if (const auto code = answer_command_line(line, PROGRAM, SNAP_USAGE)) return *code;
    if (!options.art_path.empty()) {
        std::string error;
        return draw_art_picture(options.art_path, options.png_path, options.art_overrides, error)
                   ? 0
                   : fail(error);
    }
    return run(options);
}
