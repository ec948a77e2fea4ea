// tolka: the art pack viewer in a window. It runs in the pack folder, the
// folder that holds the pack's ascii and music folders.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "apps/common/command_line.h"
#include "platform/audio_failure.h"
#include "platform/directory.h"
#include "platform/startup_error.h"
#include "player/player.h"
#include "viewer/controller.h"
#include "viewer/pack_folder.h"

namespace {

constexpr const char* PROGRAM = "tolka";

constexpr char USAGE[] =
    "usage: tolka [options] [PACK]\n"
    "Shows an art pack and plays its songs. PACK is the pack folder, the one\n"
    "holding the ascii and music folders; without it the current folder is\n"
    "used when it holds a pack, else the pack installed with tolka\n"
    "(share/tolka/pack beside the bin folder tolka runs from).\n"
    "Keys: Up/Down scroll, Left/Right art, S/A songs, Z bonus tune, F1 font,\n"
    "Esc quits.\n"
    "  -h, --help     show this text\n"
    "  -V, --version  print the version\n"
    "Exit codes: 0 closed, 1 no window could be opened, 2 wrong arguments or\n"
    "no pack found.\n";

// Once, the first time no sound device opens; the viewer goes on without
// sound.
void report_no_sound(const char* reason) {
    std::fprintf(stderr, "tolka: no sound device, running without sound: %s\n", reason);
}

std::string current_folder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

}  // namespace

int main(int argc, char** argv) {
    const tolka::CommandLine line =
        tolka::read_command_line(argc, argv, std::span<const tolka::OptionSpec>(), nullptr);
    if (const auto code = tolka::answer_command_line(line, PROGRAM, USAGE)) return *code;
    if (line.operands.size() > 1) {
        return tolka::argument_error(PROGRAM, "one pack folder at a time: " + line.operands[1]);
    }
    const char* named = line.operands.empty() ? nullptr : line.operands.front().c_str();
    const tolka::PackSearch pack = tolka::find_pack(named, current_folder(), tolka::program_file());
    if (pack.origin == tolka::PackOrigin::none) {
        tolka::show_startup_error("tolka", pack.error);
        return 2;
    }
    // The viewer's art and song paths start from its working directory.
    std::error_code entered;
    std::filesystem::current_path(pack.folder, entered);
    if (entered) {
        std::fprintf(stderr, "tolka: cannot enter '%s': %s\n", pack.folder.c_str(),
                     entered.message().c_str());
        return 2;
    }
    tolka::audio_set_failure_report(report_no_sound);
    const int result = tolka::viewer_main();
    if (result != 0) {
        std::fprintf(stderr, "tolka: cannot open the window: %s\n", tolka::window_error());
        tolka::window_system_shutdown();
        return 1;
    }
    // The song still plays when the window closes; stop its worker so that
    // the process ends cleanly.
    tolka::player_stop();
    tolka::window_system_shutdown();
    return 0;
}
