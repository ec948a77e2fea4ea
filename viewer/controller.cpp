#include "viewer/controller.h"

#include <algorithm>
#include <cstring>

#include "platform/directory.h"
#include "player/player.h"
#include "resources/dialog_template.h"
#include "viewer/art_canvas.h"
#include "viewer/art_view.h"
#include "viewer/assets/tables.h"
#include "viewer/fonts.h"
#include "viewer/panel.h"

namespace tolka {
namespace {

constexpr char ART_FOLDER[] = "\\ascii\\";
constexpr char MUSIC_FOLDER[] = "\\music\\";
constexpr char TITLE_MARGIN[] = "                           ";  // 27 spaces
constexpr char TITLE_LABEL[] = "current song : ";

int32_t wrap_index(int32_t index, int32_t count) {
    return (index % count + count) % count;
}

// At start the art text comes from the bare name of the first table entry,
// looked up in the current directory rather than the art folder.
void lay_out_first_art(ViewerState& state, WindowHandle window) {
    load_text_file(state, ArtTable[0]);
    const char* text = state.text_buffer ? state.text_buffer.get() : NO_FILE_TEXT;
    if (!layout_art_canvas(state, window, text)) {
        state.text_buffer.reset();
        layout_art_canvas(state, window, NO_FILE_TEXT);
    }
}

void initialise(ViewerState& state, WindowHandle window) {
    init_scrollers(state);
    select_font437(state);
    lay_out_first_art(state, window);
    surface_create(state.panel_canvas, window, PANEL_WIDTH, PANEL_HEIGHT);
    init_particles(state.particles, PANEL_HEIGHT, PANEL_WIDTH);
    state.art_index = wrap_index(state.art_index + 1, ART_COUNT);
    show_art(state, window);
    start_song(state, SongTable[state.song_index]);
    set_timer(window, TIMER_FRAME, TIMER_FRAME_MS);
    set_timer(window, TIMER_SCROLL, TIMER_SCROLL_MS);
    set_timer(window, TIMER_KEYS, TIMER_KEYS_MS);
}

void redraw_art(ViewerState& state, WindowHandle window) {
    Surface& canvas = state.art_canvas;
    if (state.art_image) {
        draw_art_band(state);
    } else if (canvas.pixels != nullptr) {
        if (!state.art_canvas_blank) std::fill_n(canvas.pixels, canvas.pixel_count, 0u);
        render_art_text(state);
    }
    repaint_client(window, canvas, REDRAW_TOP_BAND);
}

void panel_tick(ViewerState& state) {
    if (state.panel_canvas.pixels != nullptr) panel_frame(state);
}

// Down, Up and Esc are each looked at in every tick, so Down and Up held
// together both act.
void scroll_tick(ViewerState& state, WindowHandle window) {
    const int64_t lowest = scroll_floor(state);
    const int32_t offset = state.scroll_offset;
    if (key_down(VK_DOWN) && state.scroll_offset > lowest) state.scroll_offset -= SCROLL_STEP;
    if (key_down(VK_UP) && state.scroll_offset != 0) state.scroll_offset += SCROLL_STEP;
    if (key_down(VK_ESCAPE)) send_message(window, WM_CLOSE, 0, 0);
    // A band of decoded art is drawn again where it moved or its cells blink.
    const bool blinked = blink_tick(state);
    if (state.art_image && (blinked || offset != state.scroll_offset)) draw_art_band(state);
    repaint_client(window, state.art_canvas, 0);
}

void step_song(ViewerState& state, int32_t step) {
    state.song_index = wrap_index(state.song_index + step, SONG_COUNT);
    start_song(state, SongTable[state.song_index]);
}

// Only the first pressed key in this order acts; the rest are not looked at,
// so a tap on one of them still counts in a later tick.
void keys_tick(ViewerState& state, WindowHandle window) {
    if (key_down(VK_RIGHT)) {
        state.art_index = wrap_index(state.art_index + 1, ART_COUNT);
        show_art(state, window);
    } else if (key_down(VK_LEFT)) {
        state.art_index = wrap_index(state.art_index - 1, ART_COUNT);
        show_art(state, window);
    } else if (key_down('S')) {
        step_song(state, +1);
    } else if (key_down('Z')) {
        start_song(state, ExtraSongPath);
    } else if (key_down('A')) {
        step_song(state, -1);
    } else if (key_down(VK_F1)) {
        toggle_font(state);
        request_redraw(window);
    } else {
        compose_title_line(state);
    }
}

void timer_tick(ViewerState& state, WindowHandle window, uint16_t id) {
    switch (id) {
        case TIMER_REDRAW:
            redraw_art(state, window);
            break;
        case TIMER_FRAME:
            panel_tick(state);
            break;
        case TIMER_SCROLL:
            scroll_tick(state, window);
            break;
        case TIMER_KEYS:
            keys_tick(state, window);
            break;
        default:
            break;
    }
}

}  // namespace

ViewerState& viewer_state() {
    static ViewerState state{};
    return state;
}

int viewer_main() {
    ViewerState& state = viewer_state();
    state.instance = 0;  // the template is compiled in; there is no module to look it up in
    current_directory(state.working_directory, PATH_CHARS);
    return run_dialog(VIEWER_DIALOG, viewer_dialog_proc) == DIALOG_FAILED ? 1 : 0;
}

intptr_t viewer_dialog_proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t) {
    ViewerState& state = viewer_state();
    switch (message) {
        case WM_INITDIALOG:
            initialise(state, window);
            return 1;
        case WM_PAINT:
            paint_window(window, state.art_canvas, state.panel_canvas, art_paint_offset(state));
            return 1;
        case WM_CLOSE:
            end_dialog(window, 0);
            return 1;
        case WM_TIMER:
            timer_tick(state, window, static_cast<uint16_t>(wparam));
            return 1;
        default:
            return 0;
    }
}

// The text, canvas and scroll position change only once the new file has
// been read (and decoded, for art in its own colours) and its canvas made;
// until then the art on screen stays.
void show_art(ViewerState& state, WindowHandle window) {
    char path[PATH_CHARS];
    if (!build_path(path, state, ART_FOLDER, ArtTable[state.art_index])) return;
    uint64_t size = 0;
    std::unique_ptr<char[]> buffer = read_text_file(path, &size);
    if (!buffer) return;
    if (state.art_style == ArtStyle::file_colours) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
        if (!show_decoded_art(state, window, path, {bytes, size_t(size)})) return;
    } else {
        if (!layout_art_canvas(state, window, buffer.get())) return;
        forget_decoded_art(state);
    }
    state.text_buffer = std::move(buffer);
    state.scroll_offset = 0;
    request_redraw(window);
}

// A path that doesn't fit starts nothing, as a missing file would: the song
// that plays is stopped all the same.
void start_song(const ViewerState& state, const char* relative_path) {
    char path[PATH_CHARS];
    if (!build_path(path, state, MUSIC_FOLDER, relative_path)) {
        player_start(nullptr, 0, SOURCE_FILE);
        return;
    }
    player_start(path, 0, SOURCE_FILE);
}

void toggle_font(ViewerState& state) {
    toggle_font_selection(state);
}

// Writes over the start of title_line only; the bytes after the new
// terminator keep what they held, as the title scroller may read them.
void compose_title_line(ViewerState& state) {
    const char* title = player_get_title();
    const size_t margin = sizeof(TITLE_MARGIN) - 1;
    const size_t label = sizeof(TITLE_LABEL) - 1;
    const size_t title_room = TITLE_LINE_CHARS - 1 - 2 * margin - label;
    const size_t title_length = title == nullptr ? 0 : strnlen(title, title_room);
    char* out = state.title_line;
    std::memcpy(out, TITLE_MARGIN, margin);
    out += margin;
    std::memcpy(out, TITLE_LABEL, label);
    out += label;
    if (title_length != 0) std::memcpy(out, title, title_length);
    out += title_length;
    std::memcpy(out, TITLE_MARGIN, margin + 1);
}

void request_redraw(WindowHandle window) {
    send_message(window, WM_TIMER, TIMER_REDRAW, 0);
}

}  // namespace tolka
