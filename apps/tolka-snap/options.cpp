#include "apps/tolka-snap/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "apps/common/command_line.h"
#include "apps/tolka-snap/art_picture.h"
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
    "  --art FILE           draw the art file whole into the --png file (no viewer)\n"
    "  --font NAME          with --art: the font, 8x16, 8x8 or a SAUCE name (\"IBM VGA50\")\n"
    "  --columns N          with --art: the width in characters\n"
    "  --ice                with --art: blinking cells have bright backgrounds (iCE colours)\n"
    "  --spacing 8|9        with --art: letter spacing in pixels\n"
    "  --aspect none|vga    with --art: rows as drawn, or stretched as a VGA screen shows them\n"
    "  -h, --help           show this text\n"
    "  -V, --version        print the version\n"
    "Exit codes: 0 success, 1 a file not read, decoded or written, 2 wrong arguments or no\n"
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

// --font, --columns, --ice, --spacing and --aspect: one override each of
// what the art file's SAUCE record says (they go with --art).
template <const char* NAME>
bool add_art_override(SnapOptions& options, const char* value) {
    std::string error;
    if (!parse_art_option(NAME, value != nullptr ? value : "", options.art_overrides, error)) {
        return false;
    }
    return options.art_overridden = true;
}
constexpr char FONT_OPTION[] = "--font";
constexpr char COLUMNS_OPTION[] = "--columns";
constexpr char ICE_OPTION[] = "--ice";
constexpr char SPACING_OPTION[] = "--spacing";
constexpr char ASPECT_OPTION[] = "--aspect";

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
    // --png OUT: the window's client area (or, with --art, the art file).
    {"--png", nullptr, "OUT", "--png needs a file name",
     [](SnapOptions& o, const char* v) { return !(o.png_path = v).empty(); }},
    // --wav OUT: what the sound device played.
    {"--wav", nullptr, "OUT", "--wav needs a file name",
     [](SnapOptions& o, const char* v) { return !(o.wav_path = v).empty(); }},
    // --state: one JSON line of facts on standard output.
    {"--state", nullptr, nullptr, "", [](SnapOptions& o, const char*) { return o.state = true; }},
    // --art FILE: draw one art file whole instead of running the viewer.
    {"--art", nullptr, "FILE", "--art needs a file name",
     [](SnapOptions& o, const char* v) { return !(o.art_path = v).empty(); }},
    // --font 8x16|8x8|NAME: the art file's font.
    {FONT_OPTION, nullptr, "NAME", "--font needs 8x16, 8x8 or a font name",
     add_art_override<FONT_OPTION>},
    // --columns N: the art file's width in characters.
    {COLUMNS_OPTION, nullptr, "N", "--columns needs a width of 1 to 65535 characters",
     add_art_override<COLUMNS_OPTION>},
    // --ice: the blink bit brightens the background.
    {ICE_OPTION, nullptr, nullptr, "", add_art_override<ICE_OPTION>},
    // --spacing 8|9: the letter spacing in pixels.
    {SPACING_OPTION, nullptr, "8|9", "--spacing needs 8 or 9", add_art_override<SPACING_OPTION>},
    // --aspect none|vga: rows as drawn or stretched as a VGA screen shows them.
    {ASPECT_OPTION, nullptr, "none|vga", "--aspect needs none or vga",
     add_art_override<ASPECT_OPTION>},
};

// The art overrides go with --art, and --art with --png.
bool check_art_options(const SnapOptions& options, std::string& error) {
    if (options.art_overridden && options.art_path.empty()) {
        error = "--font, --columns, --ice, --spacing and --aspect go with --art";
    } else if (!options.art_path.empty() && options.png_path.empty()) {
        error = "--art needs --png OUT.png";
    }
    return error.empty();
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

CommandLine parse_snap_options(int argc, char** argv, SnapOptions& options) {
    CommandLine line = read_command_line<SnapOptions>(argc, argv, OPTION_TABLE, options);
    if (line.outcome == CommandLineOutcome::run && !line.operands.empty()) {
        line.outcome = CommandLineOutcome::wrong;
        line.error = "unexpected argument '" + line.operands.front() + "' (the pack is --root DIR)";
    }
    if (line.outcome == CommandLineOutcome::run && !check_art_options(options, line.error)) {
        line.outcome = CommandLineOutcome::wrong;
    }
    return line;
}

}  // namespace tolka
