// When no sound device opens: the reason, and one report per process, so
// that a program can say once that it plays without sound. The backends'
// audio_open feeds it; the sound libraries' own complaints never reach the
// terminal.
#pragma once

#include <string>

namespace tolka {

// Why the last audio_open failed, one line; empty after a success.
std::string audio_open_error();

// Called with the reason the first time in the process that audio_open
// fails, on the thread that called it, and never again.
using AudioFailureReport = void (*)(const char* reason);
void audio_set_failure_report(AudioFailureReport report);

// For the backends: a failed open, and a successful one.
void audio_note_open_failure(const char* reason);
void audio_note_open_success();

}  // namespace tolka
