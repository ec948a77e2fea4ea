#include "apps/tolka-snap/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "apps/common/command_line.h"
#include "platform/window.h"

namespace tolka {

const char SNAP_USAGE[] =
    "usage: tolka-snap [options]\n"
    "Runs the viewer on a virtual clock without a display and writes what it shows.\n"
    "  --root DIR           pack root to run in (default: current directory)\n"
    "  --ms N               virtual milliseconds to run (default 1000)\n"
    "  --key NAME@T         press and release key NAME at T ms (repeatable)\n"
    "  --hold NAME@T1-T2    hold key NAME from T1 to T2 ms (repeatable)\n"
    "  --png OUT            write the window's client area as PNG\n"
    "  --wav OUT            write what the sound device played as WAV\n"
    "  --state              print one JSON line of viewer and player facts\n"
    "  -h, --help           show this text\n"
    "  -V, --version        print the version\n"
    "Exit codes: 0 success, 1 an output not written, 2 wrong arguments or no\n"
    "pack in the root folder.\n"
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

// --key and --hold add one scripted key each.
template <bool HOLD>
bool add_key(SnapOptions& options, const char* value) {
    ScriptedKey key{};
    if (!parse_key(value, HOLD, key)) return false;
    options.keys.push_back(key);
    return true;
}

const OptionRow<SnapOptions> OPTION_TABLE[] = {
    // --root DIR: the pack folder to run in.
    {"--root", nullptr, "DIR", "--root needs a folder",
     [](SnapOptions& o, const char* v) { return !(o.root = v).empty(); }},
    // --ms N: the virtual milliseconds to run.
    {"--ms", nullptr, "N", "--ms needs a whole number of milliseconds",
     [](SnapOptions& o, const char* v) { return parse_ms(v, o.ms); }},
    // --key NAME@T: a tap.
    {"--key", nullptr, "NAME@T", "--key needs NAME@T (see the key names)", add_key<false>},
    // --hold NAME@T1-T2: a key held down, T2 after T1.
    {"--hold", nullptr, "NAME@T1-T2", "--hold needs NAME@T1-T2 with T2 after T1", add_key<true>},
    // --png OUT: the window's client area.
    {"--png", nullptr, "OUT", "--png needs a file name",
     [](SnapOptions& o, const char* v) { return !(o.png_path = v).empty(); }},
    // --wav OUT: what the sound device played.
    {"--wav", nullptr, "OUT", "--wav needs a file name",
     [](SnapOptions& o, const char* v) { return !(o.wav_path = v).empty(); }},
    // --state: one JSON line of facts on standard output.
    {"--state", nullptr, nullptr, "", [](SnapOptions& o, const char*) { return o.state = true; }},
};

}  // namespace

int32_t key_code_by_name(const std::string& name) {
    const std::string key = lower(name);
    for (const NamedKey& named : NAMED_KEYS) {
        if (key == named.name) return named.code;
    }
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return key[0] - 'a' + 'A';
    return -1;
}

CommandLine parse_snap_options(int argc, char** argv, SnapOptions& options) {
    CommandLine line = read_command_line<SnapOptions>(argc, argv, OPTION_TABLE, options);
    if (line.outcome == CommandLineOutcome::run && !line.operands.empty()) {
        line.outcome = CommandLineOutcome::wrong;
        line.error = "unexpected argument '" + line.operands.front() + "' (the pack is --root DIR)";
    }
    return line;
}

}  // namespace tolka
