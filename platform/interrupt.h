// Ctrl-C and SIGTERM for the command-line tools: the handler only records
// the signal, and the tool ends its work at the next convenient point.
#pragma once

namespace tolka {

// Installs the handlers for SIGINT and SIGTERM.
void catch_interrupts();
// The signal that arrived (SIGINT or SIGTERM), 0 while none has.
int interrupt_signal();
// The exit code shells expect after that signal: 128 + its number (130 for
// SIGINT, 143 for SIGTERM).
int interrupt_exit_code();

}  // namespace tolka
