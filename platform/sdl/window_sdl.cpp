// The viewer window on SDL2: a fixed-size window with a title bar and close
// box, centred, whose client area shows the framebuffer that paint_window
// fills. Only the part of the framebuffer that a paint changed is copied to
// the window and shown; a paint that changed nothing shows nothing. Key
// state is SDL's, which follows the window's keyboard focus.
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "platform/dialog_core.h"
#include "platform/page_memory.h"
#include "resources/app_icon.h"
#include "resources/dialog_template.h"

namespace tolka {

struct Window {
    DialogCore core;
    SDL_Window* window = nullptr;
    SDL_Surface* framebuffer = nullptr;  // a view of core.framebuffer
    DroppedPaths dropping;               // the files of the drop under way
};

namespace {

constexpr char NO_DISPLAY[] =
    "no display available (neither DISPLAY nor WAYLAND_DISPLAY is usable)";

std::string last_error;
std::array<bool, SDL_NUM_SCANCODES> pressed_since_query{};

SDL_Scancode scancode_of(int32_t virtual_key) {
    if (virtual_key >= 'A' && virtual_key <= 'Z') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtual_key - 'A'));
    }
    switch (virtual_key) {
        case VK_ESCAPE:
            return SDL_SCANCODE_ESCAPE;
        case VK_LEFT:
            return SDL_SCANCODE_LEFT;
        case VK_UP:
            return SDL_SCANCODE_UP;
        case VK_RIGHT:
            return SDL_SCANCODE_RIGHT;
        case VK_DOWN:
            return SDL_SCANCODE_DOWN;
        case VK_F1:
            return SDL_SCANCODE_F1;
        default:
            return SDL_SCANCODE_UNKNOWN;
    }
}

bool fail(const char* what) {
    last_error = std::string(what) + ": " + SDL_GetError();
    return false;
}

// An empty variable names nothing either.
bool is_set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// True when a session bus is running for this user at the standard place,
// where the D-Bus library looks for it when no address is given.
bool user_session_bus_exists() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == 0) return false;
    struct stat status {};
    return stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Settings of the window system's libraries, made before SDL's video starts;
// a setting the user made is kept.
void prepare_video_environment() {
    // The viewer reads keys, never text, so the X input method needs no
    // compose table; parsing the locale's table takes most of the start-up
    // time of the window system.
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    // SDL's video start-up connects to the session bus (to keep the screen
    // saver away, for input methods). Where none runs, the D-Bus library
    // forks the whole process to start a bus launcher, which doubles the time
    // to the first frame and may leave a bus daemon behind when the viewer
    // ends; a viewer has no business starting a bus, so it says there is none.
    if (!is_set("DBUS_SESSION_BUS_ADDRESS") && !user_session_bus_exists()) {
        SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
}

// Without a display SDL falls back to drivers that show nothing; a viewer
// running there would be invisible and could never be closed. They are used
// only when asked for by name.
bool shows_windows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcmp(driver, invisible) == 0) return false;
    }
    return true;
}

// The icon of the desktop entry, for the task bar and the title bar. SDL
// copies the pixels; a window without it is still a window.
void set_icon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(AppIconPixels), APP_ICON_SIZE, APP_ICON_SIZE, 32,
        APP_ICON_SIZE * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool create_window(Window& w, const DialogTemplate& dialog) {
    const ClientSize size = dialog_client_size(dialog);
    // The window's pixels come from our own framebuffer; copying them
    // straight to the window costs less than an accelerated texture (which,
    // without a graphics card, is a software GL pipeline with its threads).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    w.window = SDL_CreateWindow(dialog.caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.width, size.height, SDL_WINDOW_HIDDEN);
    if (w.window == nullptr) return fail("cannot create the window");
    set_icon(w.window);
    return true;
}

// Called once the core has its framebuffer, which never moves afterwards.
bool view_framebuffer(Window& w) {
    DialogCore& core = w.core;
    w.framebuffer = SDL_CreateRGBSurfaceWithFormatFrom(
        core.framebuffer.data(), core.client_width, core.client_height, 32,
        core.client_width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
    return w.framebuffer != nullptr || fail("cannot use the framebuffer");
}

void destroy_window(Window& w) {
    if (w.framebuffer != nullptr) SDL_FreeSurface(w.framebuffer);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
}

// SDL's pixels for the window (memory shared with the X server) are made
// here and mapped in on another core while the viewer sets itself up, rather
// than one page at a time, a trap each, by the first frame's copy.
std::thread map_in_window_pixels(SDL_Window* window) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr) return {};
    const size_t bytes = static_cast<size_t>(screen->h) * static_cast<size_t>(screen->pitch);
    try {
        return std::thread(page_memory_map_in, screen->pixels, bytes);
    } catch (const std::system_error&) {
        return {};  // no thread to spare: the copy maps the pages in
    }
}

// A window that could not be set up: gone again, with SDL's video.
intptr_t abandon_window(Window& w) {
    destroy_window(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return DIALOG_FAILED;
}

// Copies a rectangle of the framebuffer to the window and shows it.
void show(Window& w, const Rect& rect) {
    SDL_Surface* screen = SDL_GetWindowSurface(w.window);
    if (screen == nullptr || w.framebuffer == nullptr) return;
    SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    SDL_Rect target = area;
    SDL_BlitSurface(w.framebuffer, &area, screen, &target);
    SDL_UpdateWindowSurfaceRects(w.window, &area, 1);
}

void show_changes(Window& w) {
    DialogCore& core = w.core;
    if (!core.changed) return;
    core.changed = false;
    show(w, core.changed_rect);
}

void show_everything(Window& w) {
    w.core.changed = false;
    show(w, Rect{0, 0, w.core.client_width, w.core.client_height});
}

// For start-up measurements: with TOLKA_REPORT_FIRST_FRAME set, one line on
// standard error once the first frame is shown, with the wall clock at that
// moment (microseconds since 1970) and the CPU time the process has used;
// set to "exit", the process then ends at once, so that a profiler or a
// timer of whole processes sees the start-up alone.
void report_first_frame() {
    if (SDL_getenv("TOLKA_REPORT_FIRST_FRAME") == nullptr) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto cpu = static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
    std::fprintf(
        stderr, "tolka: first frame shown at %lld after %.1f ms CPU\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
        cpu);
    std::fflush(stderr);
    if (std::strcmp(SDL_getenv("TOLKA_REPORT_FIRST_FRAME"), "exit") == 0) std::_Exit(0);
}

// SDL gives a drop as its files one event each between a begin and a
// complete event; the viewer gets them together, as one drop.
void collect_drop(Window& w, const SDL_DropEvent& drop) {
    switch (drop.type) {
        case SDL_DROPBEGIN:
            w.dropping.paths.clear();
            break;
        case SDL_DROPFILE:
            if (drop.file != nullptr) w.dropping.paths.emplace_back(drop.file);
            break;
        case SDL_DROPCOMPLETE:
            if (!w.dropping.paths.empty()) {
                send_message(&w, WM_DROPFILES, reinterpret_cast<uintptr_t>(&w.dropping), 0);
            }
            w.dropping.paths.clear();
            break;
        default:
            break;
    }
    SDL_free(drop.file);
}

void handle_event(Window& w, const SDL_Event& event) {
    switch (event.type) {
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPCOMPLETE:
            collect_drop(w, event.drop);
            break;
        case SDL_QUIT:
            dialog_close_request(w.core);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) pressed_since_query[event.key.keysym.scancode] = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) dialog_close_request(w.core);
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) show_everything(w);
            break;
        default:
            break;
    }
}

void run_loop(Window& w) {
    DialogCore& core = w.core;
    while (!core.ended) {
        const uint64_t now = SDL_GetTicks64();
        const uint64_t due = dialog_next_due(core);
        const uint64_t wait = due > now ? std::min<uint64_t>(due - now, 100) : 0;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) {
            handle_event(w, event);
            while (!core.ended && SDL_PollEvent(&event) != 0) handle_event(w, event);
        }
        if (core.ended) break;
        dialog_fire_timers(core, SDL_GetTicks64());
        if (dialog_paint(core)) show_changes(w);
    }
}

}  // namespace

DialogCore& dialog_core(WindowHandle window) {
    return window->core;
}

intptr_t run_dialog(const DialogTemplate& dialog, DialogProc proc) {
    last_error.clear();
    // Probing for a display without one makes some system libraries print
    // their own complaints; without any hint of one, say so plainly.
    if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY") && !is_set("SDL_VIDEODRIVER")) {
        last_error = NO_DISPLAY;
        return DIALOG_FAILED;
    }
    prepare_video_environment();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fail("no display available");
        return DIALOG_FAILED;
    }
    if (!shows_windows()) {
        last_error = NO_DISPLAY;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return DIALOG_FAILED;
    }
    Window w;
    if (!create_window(w, dialog)) return abandon_window(w);
    pressed_since_query.fill(false);
    const ClientSize size = dialog_client_size(dialog);
    std::thread map_in = map_in_window_pixels(w.window);
    const bool started = dialog_start(w.core, &w, proc, size.width, size.height, SDL_GetTicks64());
    if (map_in.joinable()) map_in.join();
    if (!started) {
        last_error = "out of memory for the window's pixels";
        return abandon_window(w);
    }
    if (!view_framebuffer(w)) return abandon_window(w);
    SDL_ShowWindow(w.window);
    dialog_paint(w.core);
    show_everything(w);
    report_first_frame();
    run_loop(w);
    const intptr_t result = w.core.result;
    destroy_window(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
}

const char* window_error() {
    return last_error.c_str();
}

void set_caption(WindowHandle window, const char* caption) {
    if (window->window != nullptr) SDL_SetWindowTitle(window->window, caption);
}

void window_system_shutdown() {
    SDL_Quit();
}

bool key_down(int32_t virtual_key) {
    const SDL_Scancode scancode = scancode_of(virtual_key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    // The loop has pumped the events of this pass already; pumping here would
    // let a fresh press count now and again as "pressed since" next time.
    const bool pressed = pressed_since_query[scancode];
    pressed_since_query[scancode] = false;
    return pressed || SDL_GetKeyboardState(nullptr)[scancode] != 0;
}

}  // namespace tolka
