// Reading a command line against a table with one row per option, as the
// tools tolka-render and tolka-play do.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolka {

template <typename State>
struct OptionRow {
    const char* name;
    const char* short_name;  // nullptr: no short form
    const char* value_name;  // nullptr: the option takes no value
    const char* problem;     // the error when the value is missing or wrong
    bool (*apply)(State&, const char* value);
};

// Applies each option of argv to `state` in order and keeps every other
// argument (a lone "-" too) in `positional`. Stops at the first wrong
// argument and returns its one-line error, or early, with no error, once
// `stop` is set (by --help). Returns "" when every argument was taken.
template <typename State>
std::string read_options(int argc, char** argv, std::span<const OptionRow<State>> table,
                         State& state, std::vector<std::string>& positional, const bool& stop) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-') {
            positional.emplace_back(arg);
            continue;
        }
        const OptionRow<State>* row = nullptr;
        for (const OptionRow<State>& candidate : table) {
            if (arg == candidate.name ||
                (candidate.short_name != nullptr && arg == candidate.short_name)) {
                row = &candidate;
                break;
            }
        }
        if (row == nullptr) return "unknown option " + std::string(arg);
        const char* value = nullptr;
        if (row->value_name != nullptr) {
            if (i + 1 >= argc) return row->problem;
            value = argv[++i];
        }
        if (!row->apply(state, value)) return row->problem;
        if (stop) return "";
    }
    return "";
}

}  // namespace tolka
