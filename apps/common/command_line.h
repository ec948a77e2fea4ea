// One command-line parser for every tool: a table with one row per option,
// read with getopt_long, so that "-j2", "-j 2", "--jobs=2", "--jobs 2",
// bundled short options ("-fj2"), "--" and options after operands work as
// in other tools. Every table gets -h/--help and -V/--version.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolka {

template <typename State>
struct OptionRow {
    const char* name;        // "--seconds"
    const char* short_name;  // "-j"; nullptr: no short form
    const char* value_name;  // nullptr: the option takes no value
    const char* problem;     // the error when the value is missing or wrong
    bool (*apply)(State&, const char* value);
};

enum class CommandLineOutcome : unsigned char {
    run,      // the options were applied; `operands` holds the rest
    help,     // -h or --help: print the usage and exit 0
    version,  // -V or --version: print the version and exit 0
    wrong,    // `error` is one line naming the problem; exit 2
};

struct CommandLine {
    CommandLineOutcome outcome = CommandLineOutcome::run;
    std::vector<std::string> operands;  // in their order; a lone "-" too
    std::string error;
};

// A row without its action, for the table-independent reader.
struct OptionForm {
    const char* name;
    const char* short_name;
    const char* value_name;
    const char* problem;
};

// Reads argv against `forms`, calling `apply(row, value)` for each option
// in order (value is nullptr for an option without one). Stops at the first
// wrong argument, and at -h/--help or -V/--version.
CommandLine read_command_line(int argc, char** argv, std::span<const OptionForm> forms,
                              const std::function<bool(size_t row, const char* value)>& apply);

template <typename State>
CommandLine read_command_line(int argc, char** argv, std::span<const OptionRow<State>> table,
                              State& state) {
    std::vector<OptionForm> forms;
    forms.reserve(table.size());
    for (const OptionRow<State>& row : table) {
        forms.push_back({row.name, row.short_name, row.value_name, row.problem});
    }
    return read_command_line(argc, argv, forms, [&](size_t row, const char* value) {
        return table[row].apply(state, value);
    });
}

// The answer to help, version and wrong arguments, the same in every tool:
// the usage on standard output (exit 0), "PROGRAM VERSION" (exit 0), or
// "PROGRAM: ERROR (see --help)" on standard error (exit 2). No value when
// the tool goes on to run.
std::optional<int> answer_command_line(const CommandLine& line, const char* program,
                                       const char* usage);

// "PROGRAM: ERROR (see --help)" on standard error; 2, the exit code of
// wrong arguments.
int argument_error(const char* program, const std::string& error);

// The version of the tools, "0.1".
const char* tolka_version();

// --separation PERCENT of the tools that play: a whole number 0..100.
constexpr uint32_t DEFAULT_SEPARATION = 100;
bool parse_separation(const char* text, uint32_t& percent);

}  // namespace tolka
