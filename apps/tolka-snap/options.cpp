#include "apps/tolka-snap/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/window.h"

namespace tolka {

const char SNAP_USAGE[] =
    "usage: tolka-snap [options]\n"
    "Runs the viewer on a virtual clock without a display and writes what it shows.\n"
    "  --root PACK          pack folder or archive (default: current directory)\n"
    "  --ms N               virtual milliseconds to run (default 1000)\n"
    "  --key NAME@T         press and release key NAME at T ms (repeatable)\n"
    "  --hold NAME@T1-T2    hold key NAME from T1 to T2 ms (repeatable)\n"
    "  --png OUT            write the window's client area as PNG\n"
    "  --wav OUT            write what the sound device played as WAV\n"
    "  --state              print one JSON line of viewer and player facts\n"
    "  --help               show this text\n"
    "Key names: Up Down Left Right Esc F1 and the letters A-Z.\n";

namespace {

struct NamedKey {
    const char* name;
    int32_t code;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"up", VK_UP},       {"down", VK_DOWN},  {"left", VK_LEFT},
    {"right", VK_RIGHT}, {"esc", VK_ESCAPE}, {"f1", VK_F1},
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool parse_ms(const std::string& text, uint64_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && last == end;
}

// NAME@T or NAME@T1-T2.
bool parse_key(const std::string& text, bool hold, ScriptedKey& key) {
    const size_t at = text.find('@');
    if (at == std::string::npos) return false;
    key.virtual_key = key_code_by_name(text.substr(0, at));
    key.hold = hold;
    if (key.virtual_key < 0) return false;
    const std::string times = text.substr(at + 1);
    if (!hold) {
        if (!parse_ms(times, key.from_ms)) return false;
        key.to_ms = key.from_ms;
        return true;
    }
    const size_t dash = times.find('-');
    if (dash == std::string::npos) return false;
    return parse_ms(times.substr(0, dash), key.from_ms) &&
           parse_ms(times.substr(dash + 1), key.to_ms) && key.to_ms > key.from_ms;
}

}  // namespace

int32_t key_code_by_name(const std::string& name) {
    const std::string key = lower(name);
    for (const NamedKey& named : NAMED_KEYS) {
        if (key == named.name) return named.code;
    }
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return key[0] - 'a' + 'A';
    return -1;
}

bool parse_snap_options(int argc, char** argv, SnapOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value = arg == "--root" || arg == "--ms" || arg == "--key" ||
                                 arg == "--hold" || arg == "--png" || arg == "--wav";
        if (arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--state") {
            options.state = true;
            continue;
        }
        if (!takes_value) {
            error = "unknown argument '" + arg + "' (see --help)";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--root") {
            options.root = value;
        } else if (arg == "--ms") {
            if (!parse_ms(value, options.ms)) {
                error = "--ms needs a whole number of milliseconds, not '" + value + "'";
                return false;
            }
        } else if (arg == "--key" || arg == "--hold") {
            ScriptedKey key{};
            if (!parse_key(value, arg == "--hold", key)) {
                error = "bad " + arg + " '" + value + "' (NAME@T or NAME@T1-T2, see --help)";
                return false;
            }
            options.keys.push_back(key);
        } else if (arg == "--png") {
            options.png_path = value;
        } else {
            options.wav_path = value;
        }
    }
    return true;
}

}  // namespace tolka
