// What the tools tell a user about a file given as a song, before and after
// the loader has read it, in words that say what is wrong.
#pragma once

#include <string>

namespace tolka {

// Why `path` cannot be read as a song: the system's reason ("No such file
// or directory", "Permission denied"), "not a regular file", or "" when it
// can be read.
std::string song_file_problem(const std::string& path);

// For a file the loader refused: what it is instead of a module tolka
// plays ("an empty file, not an XM, MOD, S3M or IT module", "a PNG image,
// not an ...", "not an ..."), or "" when it starts as a module of one of
// those formats does, the loader's own reason then being the one to give.
std::string not_a_module_reason(const std::string& path);

}  // namespace tolka
