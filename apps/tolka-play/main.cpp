// tolka-play: plays XM songs one after the other through the sound device,
// with a status line and keys when it runs in a terminal.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "apps/tolka-play/controls.h"
#include "apps/tolka-play/keyboard.h"
#include "apps/tolka-play/options.h"
#include "apps/tolka-play/playlist.h"
#include "apps/tolka-play/song_clock.h"
#include "apps/tolka-play/status_line.h"
#include "platform/audio.h"
#include "platform/audio_failure.h"
#include "platform/interrupt.h"
#include "player/output/master_volume.h"
#include "player/player.h"

namespace tolka {
namespace {

constexpr const char* PROGRAM = "tolka-play";
constexpr auto STATUS_PERIOD = std::chrono::milliseconds(200);
constexpr int KEY_WAIT_MS = 40;

using Clock = std::chrono::steady_clock;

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

// Where the playlist goes after a song.
enum class Next { following, previous, quit };

struct SongPlay {
    const std::string& path;
    const SongFacts& facts;
    uint32_t number;  // 1-based in the playlist
    uint32_t count;
    bool no_loop;
    uint32_t profile_flag;  // PLAY_PROFILE_TRACKER or 0
};

uint64_t now_ms() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

void jump_to(SongClock& clock, uint32_t order) {
    player_set_order(order);
    clock.jump_requested(order, now_ms());
}

void show_keys() {
    std::printf("\r\x1b[K%s", PLAY_KEYS_TEXT);
}

// A key's effect; a value when it leaves the song. Order keys step from the
// order asked for last, so that presses quicker than the sound device
// reaches the order each count.
std::optional<Next> apply_key(PlayKey key, const SongPlay& song, Controls& controls,
                              SongClock& clock) {
    const uint32_t order = clock.order();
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
            if (order == 0) return Next::previous;
            jump_to(clock, order - 1);
            break;
        case PlayKey::next_order:
            if (order + 1 >= song.facts.song_length) return Next::following;
            jump_to(clock, order + 1);
            break;
        case PlayKey::previous_song:
            return Next::previous;
        case PlayKey::next_song:
            return Next::following;
        case PlayKey::show_keys:
            show_keys();
            break;
        case PlayKey::quit:
            return Next::quit;
    }
    return std::nullopt;
}

// The song's title, or its file name when the title is blank.
std::string display_name(const std::string& path, const std::string& title) {
    if (title.find_first_not_of(' ') != std::string::npos) return title;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void show_status(const SongPlay& song, const Controls& controls, const SongClock& clock) {
    PlayStatus status;
    status.title = display_name(song.path, player_get_title());
    status.song_number = song.number;
    status.song_count = song.count;
    status.elapsed_ms = clock.elapsed_ms();
    status.length_ms = song.facts.length_ms;
    status.pass = clock.pass();
    status.position = player_get_position();
    status.volume_level = controls.volume_level;
    status.paused = controls.paused;
    status.profile =
        profile_name(song.profile_flag != 0 ? PlaybackProfile::tracker : PlaybackProfile::classic);
    std::printf("\r%s\x1b[K", status_line(status, terminal_columns()).c_str());
    std::fflush(stdout);
}

Next play_started_song(const SongPlay& song, RawKeyboard* keyboard, Controls& controls) {
    SongClock clock(song.facts.rows, song.facts.length_ms, song.facts.loop_ms);
    auto next_status = Clock::now();
    for (;;) {
        if (interrupt_signal() != 0) return Next::quit;
        clock.observe(player_get_position(), now_ms());
        // With --no-loop the player ends the song, also one that jumps back
        // to a part it has played (PLAY_END_AT_REPEAT), on its last frame.
        if (!player_is_playing()) return Next::following;
        if (keyboard == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(KEY_WAIT_MS));
            continue;
        }
        const PlayKey key = keyboard->read_key(KEY_WAIT_MS);
        if (const auto next = apply_key(key, song, controls, clock)) return *next;
        if (keyboard->take_redraw() || key != PlayKey::none || Clock::now() >= next_status) {
            show_status(song, controls, clock);
            next_status = Clock::now() + STATUS_PERIOD;
        }
    }
}

// Plays one song; false in `played` when it could not be started.
Next play_song(const SongPlay& song, RawKeyboard* keyboard, Controls& controls, bool& played) {
    played = false;
    if (!song.facts.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, song.facts.error.c_str());
        return Next::following;
    }
    controls.paused = false;
    player_set_volume(controls.volume_level);  // kept by the player from start to start
    const uint32_t flags =
        SOURCE_FILE | (song.no_loop ? PLAY_NO_LOOP | PLAY_END_AT_REPEAT : 0) | song.profile_flag;
    if (player_start(song.path.c_str(), 0, flags) == 0) {
        std::fprintf(stderr, "%s: %s could not be started%s\n", PROGRAM, song.path.c_str(),
                     song.no_loop ? " (it ends within its first third of a second)" : "");
        return Next::following;
    }
    played = true;
    std::printf("%s: \"%s\"\n", song.path.c_str(), printable(player_get_title()).c_str());
    std::fflush(stdout);
    const Next next = play_started_song(song, keyboard, controls);
    if (keyboard != nullptr) std::printf("\n");
    player_stop();
    return next;
}

// Plays the list; the exit code.
int play_list(const PlayOptions& options) {
    const std::vector<size_t> order = playlist_order(options.songs.size(), options.shuffle);
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    std::optional<RawKeyboard> keyboard;
    if (terminal) keyboard.emplace();
    Controls controls;
    bool all_played = true;
    bool device_checked = false;
    size_t index = 0;
    player_set_separation(options.separation);
    while (index < order.size()) {
        const std::string& path = options.songs[order[index]];
        const uint32_t profile_flag =
            options.profile == PlaybackProfile::tracker ? PLAY_PROFILE_TRACKER : 0;
        const SongFacts facts = probe_song(path, profile_flag);
        // The device is asked for once there is a song to play, so that a
        // list of unplayable files gets only their lines.
        if (facts.error.empty() && !device_checked) {
            if (!sound_device_opens()) return 1;
            device_checked = true;
        }
        const SongPlay song{path,
                            facts,
                            static_cast<uint32_t>(index + 1),
                            static_cast<uint32_t>(order.size()),
                            options.no_loop,
                            profile_flag};
        bool played = false;
        const Next next = play_song(song, keyboard ? &*keyboard : nullptr, controls, played);
        all_played = all_played && played;
        if (interrupt_signal() != 0) return interrupt_exit_code();
        if (next == Next::quit) break;
        if (next == Next::previous) {
            index = index == 0 ? 0 : index - 1;
        } else {
            ++index;
        }
    }
    return all_played ? 0 : 1;
}

int run(int argc, char** argv) {
    const ParsedPlayOptions parsed = parse_play_options(argc, argv);
    if (const auto code = answer_command_line(parsed.line, PROGRAM, play_usage_text())) {
        return *code;
    }
    catch_interrupts();
    // The keyboard's destructor restores the terminal before the exit.
    return play_list(parsed.options);
}

}  // namespace
}  // namespace tolka

int main(int argc, char** argv) {
    return tolka::run(argc, argv);
}
