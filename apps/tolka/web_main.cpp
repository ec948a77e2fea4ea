// tolka in a web page: the page (web/tolka-page.js) has fetched the pack's
// files into /pack of the in-memory file system before main runs; the
// viewer opens it as the desktop program opens a folder and keeps running
// on the page's callbacks after main returns.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "platform/audio_failure.h"
#include "viewer/controller.h"
#include "viewer/listed_pack.h"
#include "viewer/pack_folder.h"

namespace {

constexpr char PACK_FOLDER[] = "/pack";

void report_no_sound(const char* reason) {
    std::fprintf(stderr, "tolka: no sound device, running without sound: %s\n", reason);
}

// A pack that can't be opened (the page got none of its files) still shows
// the viewer: "No File Loaded" and no song, never a page that stays blank.
std::unique_ptr<tolka::ListedPack> empty_pack() {
    auto listed = std::make_unique<tolka::ListedPack>();
    listed->caption = "tolka";
    return listed;
}

}  // namespace

// The lower scroller's text (the playing song's title line), for the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolka_web_title_line() {
    return tolka::viewer_state().title_line;
}

int main() {
    tolka::audio_set_failure_report(report_no_sound);
    if (tolka::holds_classic_pack(PACK_FOLDER)) {
        // The quarrelwood pack's art and song paths start from the working
        // directory, as on the desktop.
        if (chdir(PACK_FOLDER) != 0) std::fprintf(stderr, "tolka: cannot enter %s\n", PACK_FOLDER);
    } else {
        tolka::ListedOpening opening = tolka::open_listed_pack(PACK_FOLDER);
        for (const std::string& note : opening.notes) {
            std::fprintf(stderr, "tolka: %s\n", note.c_str());
        }
        if (!opening.pack) {
            std::fprintf(stderr, "tolka: %s\n", opening.error.c_str());
            opening.pack = empty_pack();
        }
        tolka::set_listed_pack(std::move(opening.pack));
    }
    // The window runs on the page's frame callbacks from here on.
    if (tolka::viewer_main() != 0) std::fprintf(stderr, "tolka: cannot open the window\n");
    return 0;
}
