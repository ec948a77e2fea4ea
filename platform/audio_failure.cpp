// What every sound backend shares about failed opens: the last reason and
// the one report per process.
#include "platform/audio_failure.h"

#include <atomic>
#include <mutex>
#include <string>

namespace tolka {
namespace {

std::mutex reason_lock;
std::string last_reason;
std::atomic<AudioFailureReport> failure_report{nullptr};
std::atomic<bool> reported{false};

// The reason goes on one line.
std::string one_line(const char* text) {
    std::string line = text == nullptr || text[0] == '\0' ? "no reason given" : text;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

}  // namespace

std::string audio_open_error() {
    std::lock_guard guard(reason_lock);
    return last_reason;
}

void audio_set_failure_report(AudioFailureReport report) {
    failure_report.store(report);
}

void audio_note_open_failure(const char* reason) {
    const std::string line = one_line(reason);
    {
        std::lock_guard guard(reason_lock);
        last_reason = line;
    }
    const AudioFailureReport report = failure_report.load();
    if (report != nullptr && !reported.exchange(true)) report(line.c_str());
}

void audio_note_open_success() {
    std::lock_guard guard(reason_lock);
    last_reason.clear();
}

}  // namespace tolka
