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
#include "viewer/listed_pack.h"
#include "viewer/pack_folder.h"

namespace {

constexpr const char* PROGRAM = "tolka";

constexpr char USAGE[] =
    "usage: tolka [options] [PACK]\n"
    "Shows an art pack and plays its songs. PACK is a folder, an archive (zip,\n"
    "7z, rar, lha, arj, tar...) or one art or song file, whose folder is then\n"
    "shown starting on that file. Without PACK the current folder is used when\n"
    "it holds the quarrelwood pack, else the folder of the tolka program when it\n"
    "holds it, else the pack installed with tolka\n"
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

int run_viewer() {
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

// Any pack but the quarrelwood layout: what was skipped is told, one line
// each, and the viewer opens on what is left.
int run_listed(tolka::ListedOpening opening) {
    if (!opening.pack) {
        std::fprintf(stderr, "tolka: %s\n", opening.error.c_str());
        return 2;
    }
    for (const std::string& note : opening.notes) std::fprintf(stderr, "tolka: %s\n", note.c_str());
    tolka::set_listed_pack(std::move(opening.pack));
    const int result = run_viewer();
    tolka::set_listed_pack(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const tolka::CommandLine line =
        tolka::read_command_line(argc, argv, std::span<const tolka::OptionForm>(), nullptr);
    if (const auto code = tolka::answer_command_line(line, PROGRAM, USAGE)) return *code;
    if (line.operands.size() > 1) {
        return tolka::argument_error(PROGRAM, "one pack at a time: " + line.operands[1]);
    }
    const char* named = line.operands.empty() ? nullptr : line.operands.front().c_str();
    // A fused program opens the pack appended to its own file.
    if (named == nullptr) {
        tolka::ListedOpening fused = tolka::open_fused_pack(tolka::program_file());
        if (fused.pack || !fused.error.empty()) return run_listed(std::move(fused));
    }
    if (named != nullptr && !tolka::holds_classic_pack(named)) {
        return run_listed(tolka::open_listed_pack(named));
    }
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
    return run_viewer();
}
