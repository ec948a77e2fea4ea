// tolka-play: plays one XM song through the sound device, with a status
// line and keys when it runs in a terminal.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "apps/tolka-play/keyboard.h"
#include "apps/tolka-play/status_line.h"
#include "platform/audio.h"
#include "platform/audio_failure.h"
#include "platform/file.h"
#include "player/loader.h"
#include "player/master_volume.h"
#include "player/player.h"
#include "player/profile.h"

namespace tolka {
namespace {

constexpr const char* PROGRAM = "tolka-play";
constexpr auto STATUS_PERIOD = std::chrono::milliseconds(200);
constexpr int KEY_WAIT_MS = 40;

volatile std::sig_atomic_t interrupted = 0;

void on_signal(int) {
    interrupted = 1;
}

struct Options {
    const char* song = nullptr;
    bool no_loop = false;
    bool help = false;
    PlaybackProfile profile = PlaybackProfile::described;
};

void print_usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: tolka-play [--no-loop] [--profile P] SONG.xm\n"
                 "Plays an XM song through the default sound device.\n"
                 "  --no-loop    end at the end of the song instead of looping\n"
                 "  --profile P  playback profile: described (the default, as the\n"
                 "               viewer plays) or tracker (follows the tracker the\n"
                 "               format comes from where the two differ)\n"
                 "  --help       show this text\n"
                 "Keys in a terminal: space pause/resume, + and - volume,\n"
                 "left and right previous/next order, q quit.\n");
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--no-loop") {
            options.no_loop = true;
        } else if (argument == "--profile") {
            if (i + 1 >= argc || !profile_from_name(argv[++i], options.profile)) {
                std::fprintf(stderr, "%s: --profile needs described or tracker\n", PROGRAM);
                return false;
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "%s: unknown option %s (see --help)\n", PROGRAM, argv[i]);
            return false;
        } else if (options.song != nullptr) {
            std::fprintf(stderr, "%s: one song at a time (see --help)\n", PROGRAM);
            return false;
        } else {
            options.song = argv[i];
        }
    }
    if (options.song == nullptr && !options.help) {
        std::fprintf(stderr, "%s: no song given (see --help)\n", PROGRAM);
        return false;
    }
    return true;
}

// The player reports a refused start only as 0; these checks come first so
// that the message can say why.
bool song_is_playable(const char* path) {
    FileOpenError why = FileOpenError::none;
    FileHandle* file = file_open_shared(path, &why);  // never waits on a FIFO
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", PROGRAM, path, file_open_error_text(why));
        return false;
    }
    file_close(file);
    auto probe = make_player_state();
    LoadError error = open_song(*probe, path, 0, SOURCE_FILE);
    release_song(*probe);
    if (error != LoadError::none) {
        std::fprintf(stderr, "%s: %s is not a song this player takes: %s\n", PROGRAM, path,
                     load_error_text(error));
        return false;
    }
    return true;
}

bool sound_device_opens() {
    AudioDevice* device = audio_open();
    if (device == nullptr) {
        std::fprintf(stderr, "%s: no sound device could be opened: %s\n", PROGRAM,
                     audio_open_error().c_str());
        return false;
    }
    audio_close(device);
    return true;
}

// The elapsed time is nonzero from the start (the prefill renders) until
// the player goes idle, which a no-loop song does by itself at its end.
bool song_has_ended() {
    return player_get_elapsed_ms() == 0;
}

struct Controls {
    uint32_t volume_level = MASTER_VOLUME_LEVELS - 1;  // a fresh player is at unity
    bool paused = false;
};

bool apply_key(PlayKey key, Controls& controls) {
    uint32_t order = player_get_position() >> 16;
    switch (key) {
        case PlayKey::none:
            break;
        case PlayKey::pause:
            controls.paused = !controls.paused;
            controls.paused ? player_pause() : player_resume();
            break;
        case PlayKey::louder:
            controls.volume_level = std::min(controls.volume_level + 1, MASTER_VOLUME_LEVELS - 1);
            player_set_volume(controls.volume_level);
            break;
        case PlayKey::quieter:
            controls.volume_level = controls.volume_level == 0 ? 0 : controls.volume_level - 1;
            player_set_volume(controls.volume_level);
            break;
        case PlayKey::previous_order:
            player_set_order(order == 0 ? 0 : order - 1);
            break;
        case PlayKey::next_order:
            player_set_order(order + 1);  // past the last order wraps to 0
            break;
        case PlayKey::quit:
            return false;
    }
    return true;
}

void show_status(const Controls& controls, PlaybackProfile profile) {
    PlayStatus status{player_get_position(), player_get_elapsed_ms(), player_get_levels(),
                      controls.volume_level, controls.paused,         profile_name(profile)};
    std::printf("\r%s\x1b[K", status_line(status).c_str());
    std::fflush(stdout);
}

void play_in_terminal(bool no_loop, PlaybackProfile profile) {
    RawKeyboard keyboard;
    Controls controls;
    auto next_status = std::chrono::steady_clock::now();
    while (interrupted == 0 && !(no_loop && song_has_ended())) {
        if (!apply_key(keyboard.read_key(KEY_WAIT_MS), controls)) break;
        if (std::chrono::steady_clock::now() >= next_status) {
            show_status(controls, profile);
            next_status += STATUS_PERIOD;
        }
    }
    std::printf("\n");
}

// Without a terminal there are no keys: play until the song ends
// (--no-loop) or a signal asks to stop.
void play_unattended(bool no_loop) {
    while (interrupted == 0 && !(no_loop && song_has_ended())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int run(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) return 2;
    if (options.help) {
        print_usage(stdout);
        return 0;
    }
    if (!song_is_playable(options.song) || !sound_device_opens()) return 1;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    uint32_t flags = SOURCE_FILE | (options.no_loop ? PLAY_NO_LOOP : 0);
    if (options.profile == PlaybackProfile::tracker) flags |= PLAY_PROFILE_TRACKER;
    if (player_start(options.song, 0, flags) == 0) {
        std::fprintf(stderr, "%s: %s could not be started%s\n", PROGRAM, options.song,
                     options.no_loop ? " (it ends within its first third of a second)" : "");
        return 1;
    }
    std::printf("%s: \"%s\"\n", options.song, player_get_title());
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        play_in_terminal(options.no_loop, options.profile);
    } else {
        play_unattended(options.no_loop);
    }
    player_stop();
    return 0;
}

}  // namespace
}  // namespace tolka

int main(int argc, char** argv) {
    return tolka::run(argc, argv);
}
