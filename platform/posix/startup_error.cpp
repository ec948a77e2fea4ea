#include "platform/startup_error.h"

#include <cstdio>

namespace tolka {

void show_startup_error(const char* program, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program, line.c_str());
}

}  // namespace tolka
