#include "apps/tolka-play/status_line.h"

#include <algorithm>
#include <cstdio>

namespace tolka {

namespace {

constexpr uint64_t BAR_WIDTH = 16;
// A title is shortened to no fewer characters than this before the line
// takes a shorter form.
constexpr size_t SHORTEST_TITLE = 12;

std::string clock_text(uint64_t ms) {
    const uint64_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

std::string length_text(uint64_t length_ms) {
    return length_ms == 0 ? "--:--" : clock_text(length_ms);
}

std::string progress_bar(uint64_t elapsed_ms, uint64_t length_ms) {
    if (length_ms == 0) return "";
    const uint64_t filled = std::min(BAR_WIDTH, elapsed_ms * BAR_WIDTH / length_ms);
    return " [" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, '-') + "]";
}

std::string state_text(const PlayStatus& status, const char* gap) {
    std::string text = status.paused ? std::string(gap) + "paused" : "";
    if (status.pass > 1) text += gap + ("loop " + std::to_string(status.pass));
    return text;
}

// The forms of everything after the title, longest first: the profile's
// name goes before the bar does.
enum class Form { everything, without_profile, without_bar, short_form, shortest };

std::string after_title(const PlayStatus& status, Form form) {
    const unsigned order = status.position >> 16;
    const unsigned row = status.position & 0xFFFF;
    const std::string elapsed = clock_text(status.elapsed_ms);
    const std::string length = length_text(status.length_ms);
    char text[160];
    if (form == Form::shortest) {
        std::snprintf(text, sizeof text, " %s/%s v%u", elapsed.c_str(), length.c_str(),
                      status.volume_level);
    } else if (form == Form::short_form) {
        std::snprintf(text, sizeof text, " %u/%u %s/%s %03u:%03u v%u", status.song_number,
                      status.song_count, elapsed.c_str(), length.c_str(), order, row,
                      status.volume_level);
    } else {
        const std::string bar =
            form == Form::without_bar ? "" : progress_bar(status.elapsed_ms, status.length_ms);
        const std::string profile = form == Form::everything ? status.profile : "";
        std::snprintf(text, sizeof text, "  %u/%u  %s / %s%s  order %03u row %03u  vol %2u%s%s",
                      status.song_number, status.song_count, elapsed.c_str(), length.c_str(),
                      bar.c_str(), order, row, status.volume_level, profile.empty() ? "" : "  ",
                      profile.c_str());
    }
    // The short forms take single spaces between fields.
    return text + state_text(status, form >= Form::short_form ? " " : "  ");
}

std::string shortened(const std::string& title, size_t room) {
    if (title.size() <= room) return title;
    if (room < 6) return title.substr(0, room);
    return title.substr(0, room - 3) + "...";
}

}  // namespace

std::string printable(const std::string& title) {
    std::string text = title;
    for (char& c : text) {
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string status_line(const PlayStatus& status, size_t columns) {
    const size_t room = columns > 1 ? columns - 1 : 1;
    const std::string title = printable(status.title);
    std::string tail;
    for (const Form form : {Form::everything, Form::without_profile, Form::without_bar,
                            Form::short_form, Form::shortest}) {
        tail = after_title(status, form);
        if (tail.size() + std::min(title.size(), SHORTEST_TITLE) <= room) {
            return shortened(title, room - tail.size()) + tail;
        }
    }
    // Narrower still: what is left of the title, or as much of the shortest
    // form as fits.
    const std::string line =
        tail.size() < room ? shortened(title, room - tail.size()) + tail : tail.substr(1);
    return line.substr(0, room);
}

}  // namespace tolka
