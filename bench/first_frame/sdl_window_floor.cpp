// The floor under the viewer's start-up: an SDL program that does nothing but
// open a window of the viewer's size with the viewer's settings, fill it and
// show it, then report the first frame in the viewer's words
// (TOLKA_REPORT_FIRST_FRAME) and end. What it takes is what the dynamic
// loader, SDL's video start-up and the X server cost any such program here.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int, char**) {
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          842, 567, SDL_WINDOW_HIDDEN);
    SDL_Surface* screen = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (screen == nullptr) {
        std::fprintf(stderr, "sdl_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(window);
    SDL_FillRect(screen, nullptr, 0x102030);
    SDL_UpdateWindowSurface(window);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "sdl_window_floor: first frame shown at %lld after %.1f ms CPU\n",
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                 static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC);
    std::fflush(stderr);
    std::_Exit(0);
}
