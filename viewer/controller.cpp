#include "viewer/controller.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "packs/limits.h"
#include "platform/directory.h"
#include "player/player.h"
#include "resources/dialog_template.h"
#include "viewer/art_canvas.h"
#include "viewer/art_view.h"
#include "viewer/assets/tables.h"
#include "viewer/fonts.h"
#include "viewer/listed_pack.h"
#include "viewer/pack_drop.h"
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

}  // namespace

// A listed pack starts on its first art file (or the one it was opened
// on), in the file's own colours, with its own credits.
void lay_out_listed_art(ViewerState& state, WindowHandle window, const ListedPack& listed) {
    state.art_style = ArtStyle::file_colours;
    state.credits_text = listed.credits.c_str();
    state.credits_size = listed.credits.size() + 1;
    state.art_index = listed.start_art;
    state.song_index = listed.start_song;
    // "No File Loaded" until show_art has the first file decoded and drawn.
    layout_art_canvas(state, window, NO_FILE_TEXT);
    if (!listed.art.empty()) show_art(state, window);
}

namespace {

void initialise(ViewerState& state, WindowHandle window) {
    init_scrollers(state);
    select_font437(state);
    ListedPack* listed = listed_pack();
    if (listed != nullptr) {
        lay_out_listed_art(state, window, *listed);
    } else {
        lay_out_first_art(state, window);
    }
    surface_create(state.panel_canvas, window, PANEL_WIDTH, PANEL_HEIGHT);
    init_particles(state.particles, PANEL_HEIGHT, PANEL_WIDTH);
    if (listed != nullptr) {
        request_redraw(window);
        start_listed_song(state, *listed);
    } else {
        state.art_index = wrap_index(state.art_index + 1, ART_COUNT);
        show_art(state, window);
        start_song(state, SongTable[state.song_index]);
    }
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

int32_t art_count() {
    const ListedPack* listed = listed_pack();
    return listed != nullptr ? static_cast<int32_t>(listed->art.size()) : ART_COUNT;
}

void step_art(ViewerState& state, WindowHandle window, int32_t step) {
    const int32_t count = art_count();
    if (count == 0) return;
    state.art_index = wrap_index(state.art_index + step, count);
    show_art(state, window);
}

void step_song(ViewerState& state, int32_t step) {
    ListedPack* listed = listed_pack();
    if (listed == nullptr) {
        state.song_index = wrap_index(state.song_index + step, SONG_COUNT);
        start_song(state, SongTable[state.song_index]);
        return;
    }
    if (listed->songs.empty()) return;
    state.song_index =
        wrap_index(state.song_index + step, static_cast<int32_t>(listed->songs.size()));
    start_listed_song(state, *listed);
}

void play_bonus(const ViewerState& state) {
    ListedPack* listed = listed_pack();
    if (listed == nullptr) {
        start_song(state, ExtraSongPath);
    } else if (!listed->bonus.empty()) {
        start_listed_entry(*listed, listed->bonus);
    }
}

// A listed pack plays like a music disk: when a song has played once
// through, the next one starts.
void advance_at_song_end(ViewerState& state) {
    ListedPack* listed = listed_pack();
    if (listed == nullptr || !listed->song_running || player_is_playing()) return;
    listed->song_running = false;
    step_song(state, +1);
}

// Only the first pressed key in this order acts; the rest are not looked at,
// so a tap on one of them still counts in a later tick.
void keys_tick(ViewerState& state, WindowHandle window) {
    if (key_down(VK_RIGHT)) {
        step_art(state, window, +1);
    } else if (key_down(VK_LEFT)) {
        step_art(state, window, -1);
    } else if (key_down('S')) {
        step_song(state, +1);
    } else if (key_down('Z')) {
        play_bonus(state);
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
            advance_at_song_end(state);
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
    DialogTemplate dialog = VIEWER_DIALOG;
    if (const ListedPack* listed = listed_pack()) dialog.caption = listed->caption.c_str();
    return run_dialog(dialog, viewer_dialog_proc) == DIALOG_FAILED ? 1 : 0;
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
        case WM_DROPFILES:
            open_dropped(state, window, *reinterpret_cast<const DroppedPaths*>(wparam));
            return 1;
        default:
            return 0;
    }
}

// The text, canvas and scroll position change only once the new file has
// been read (and decoded, for art in its own colours) and its canvas made;
// until then the art on screen stays.
void show_art(ViewerState& state, WindowHandle window) {
    std::unique_ptr<char[]> buffer;
    uint64_t size = 0;
    std::string name;
    if (const ListedPack* listed = listed_pack()) {
        buffer = read_listed_art(*listed, state.art_index, &size);
        if (buffer) name = listed->art[static_cast<size_t>(state.art_index)];
    } else {
        char path[PATH_CHARS];
        if (!build_path(path, state, ART_FOLDER, ArtTable[state.art_index])) return;
        buffer = read_text_file(path, &size);
        name = path;
    }
    if (!buffer) return;
    if (state.art_style == ArtStyle::file_colours) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
        if (!show_decoded_art(state, window, name.c_str(), {bytes, size_t(size)})) return;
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

std::unique_ptr<char[]> read_listed_art(const ListedPack& listed, int32_t index, uint64_t* size) {
    if (index < 0 || static_cast<size_t>(index) >= listed.art.size()) return nullptr;
    const EntryBytes entry =
        listed.pack->read(listed.art[static_cast<size_t>(index)], ART_FILE_MAX_BYTES);
    if (!entry.ok()) return nullptr;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[entry.bytes.size() + 1]());
    if (buffer) std::copy(entry.bytes.begin(), entry.bytes.end(), buffer.get());
    if (buffer && size != nullptr) *size = entry.bytes.size();
    return buffer;
}

bool start_listed_entry(ListedPack& listed, const std::string& name) {
    EntryBytes song = listed.pack->read(name, PACK_SONG_MAX_BYTES);
    if (!song.ok() || song.bytes.empty()) {
        player_start(nullptr, 0, SOURCE_FILE);
        return false;
    }
    // Once through, as a music disk plays: a song that jumps back ends
    // where it would repeat.
    const uint32_t flags = SOURCE_MEMORY | PLAY_NO_LOOP | PLAY_END_AT_REPEAT |
                           (listed.tracker ? PLAY_PROFILE_TRACKER : 0);
    const bool started = player_start(song.bytes.data(), song.bytes.size(), flags) != 0;
    // Only now is the song that played before let go of.
    listed.song_bytes = std::move(song.bytes);
    return started;
}

// The song at song_index, or the first after it that starts: a song that
// can't be read or loaded is passed over, each at most once.
void start_listed_song(ViewerState& state, ListedPack& listed) {
    listed.song_running = false;
    const auto count = static_cast<int32_t>(listed.songs.size());
    for (int32_t tried = 0; tried < count; ++tried) {
        const int32_t index = wrap_index(state.song_index + tried, count);
        if (start_listed_entry(listed, listed.songs[static_cast<size_t>(index)])) {
            state.song_index = index;
            listed.song_running = true;
            return;
        }
    }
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
