// The one message a program gives when it cannot start: where the user will
// see it.
#pragma once

#include <string>

namespace tolka {

// "program: line" on standard error; on Windows also in a message box, since
// a program started from Explorer or a shortcut has no console.
void show_startup_error(const char* program, const std::string& line);

}  // namespace tolka
