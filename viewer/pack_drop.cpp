#include "viewer/pack_drop.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "player/player.h"
#include "resources/dialog_template.h"
#include "viewer/art_canvas.h"
#include "viewer/art_view.h"
#include "viewer/assets/tables.h"
#include "viewer/controller.h"
#include "viewer/listed_pack.h"
#include "viewer/pack_folder.h"
#include "viewer/panel.h"

namespace tolka {
namespace {

void report(const std::string& line) {
    std::fprintf(stderr, "tolka: %s\n", line.c_str());
}

// What the shown pack leaves behind goes before the next one is shown: its
// song (whose bytes the old listed pack holds), its decoded art, its place
// in the scrollers.
void clear_shown_pack(ViewerState& state, WindowHandle window) {
    player_start(nullptr, 0, SOURCE_FILE);
    set_listed_pack(nullptr);
    forget_decoded_art(state);
    init_scrollers(state);
    state.scroll_offset = 0;
    layout_art_canvas(state, window, NO_FILE_TEXT);
    state.text_buffer.reset();
}

// The quarrelwood layout dropped: shown through the built-in tables from
// that folder, starting where the viewer starts on it.
void show_classic_pack(ViewerState& state, WindowHandle window, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error).lexically_normal();
    if (!absolute.has_filename()) absolute = absolute.parent_path();
    const std::string path = absolute.string();
    if (error || path.size() >= PATH_CHARS) {
        report("cannot open '" + folder + "': the path is too long");
        return;
    }
    clear_shown_pack(state, window);
    std::memcpy(state.working_directory, path.c_str(), path.size() + 1);
    state.art_style = ArtStyle::ramp;
    state.credits_text = nullptr;
    state.credits_size = 0;
    set_caption(window, VIEWER_DIALOG.caption);
    state.art_index = 1 % ART_COUNT;
    state.song_index = 0;
    show_art(state, window);
    request_redraw(window);
    start_song(state, SongTable[state.song_index]);
}

}  // namespace

void open_dropped(ViewerState& state, WindowHandle window, const DroppedPaths& dropped) {
    if (dropped.paths.empty()) return;
    if (dropped.paths.size() == 1 && holds_classic_pack(dropped.paths.front())) {
        show_classic_pack(state, window, dropped.paths.front());
        return;
    }
    ListedOpening opening = open_dropped_pack(dropped.paths);
    for (const std::string& note : opening.notes) report(note);
    if (!opening.pack) {
        report(opening.error);
        return;
    }
    clear_shown_pack(state, window);
    set_listed_pack(std::move(opening.pack));
    ListedPack& listed = *listed_pack();
    set_caption(window, listed.caption.c_str());
    lay_out_listed_art(state, window, listed);
    request_redraw(window);
    start_listed_song(state, listed);
}

}  // namespace tolka
