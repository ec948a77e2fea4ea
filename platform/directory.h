// The process's current directory and the location of its program file.
#pragma once

#include <cstddef>
#include <string>

namespace tolka {

// Copies the current directory, zero-terminated, into `out` (`size` chars
// including the terminator). False, with `out` empty, when it doesn't fit.
bool current_directory(char* out, size_t size);

// The full path of the running program's file, links resolved; empty when
// the system doesn't tell.
std::string program_file();

}  // namespace tolka
