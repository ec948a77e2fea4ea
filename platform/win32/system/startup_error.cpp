#include "platform/startup_error.h"

#include <windows.h>

#include <cstdio>

namespace tolka {

void show_startup_error(const char* program, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program, line.c_str());
    std::fflush(stderr);
    MessageBoxA(nullptr, line.c_str(), program, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace tolka
