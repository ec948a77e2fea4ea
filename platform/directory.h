// The process's current directory.
#pragma once

#include <cstddef>

namespace tolka {

// Copies the current directory, zero-terminated, into `out` (`size` chars
// including the terminator). False, with `out` empty, when it doesn't fit.
bool current_directory(char* out, size_t size);

}  // namespace tolka
