// tolka: the art pack viewer in a window. It runs in the current directory,
// which holds the pack's ascii and music folders.
#include <cstdio>
#include <cstring>

#include "player/player.h"
#include "viewer/controller.h"

namespace {

constexpr char USAGE[] =
    "usage: tolka\n"
    "Shows the art pack in the current directory (its ascii and music folders)\n"
    "and plays its songs. Keys: Up/Down scroll, Left/Right art, S/A songs,\n"
    "Z bonus tune, F1 font, Esc quits.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "tolka: takes no arguments (see --help)\n");
        return 2;
    }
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
