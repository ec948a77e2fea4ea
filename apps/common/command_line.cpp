#include "apps/common/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

namespace tolka {

namespace {

// getopt_long's return value for the table's row i; above every char, so
// that a short option's letter never collides with a row.
constexpr int ROW_BASE = 0x100;

// The rows every tool has, after its own.
constexpr OptionSpec COMMON_SPECS[] = {
    {"--help", "-h", nullptr, ""},
    {"--version", "-V", nullptr, ""},
};
constexpr size_t HELP_ROW = 0;  // and the version row after it

struct GetoptTables {
    std::vector<OptionSpec> specs;  // the tool's rows, then COMMON_SPECS
    std::vector<option> long_options;
    std::string short_options;
};

GetoptTables getopt_tables(std::span<const OptionSpec> tool_specs) {
    GetoptTables tables;
    tables.specs.assign(tool_specs.begin(), tool_specs.end());
    tables.specs.insert(tables.specs.end(), std::begin(COMMON_SPECS), std::end(COMMON_SPECS));
    // ':' first: a missing value is told apart from an unknown option.
    tables.short_options = ":";
    for (size_t i = 0; i < tables.specs.size(); ++i) {
        const OptionSpec& spec = tables.specs[i];
        const int has_arg = spec.value_name != nullptr ? required_argument : no_argument;
        tables.long_options.push_back(
            {spec.name + 2, has_arg, nullptr, static_cast<int>(ROW_BASE + i)});
        if (spec.short_name != nullptr) {
            tables.short_options += spec.short_name[1];
            if (has_arg == required_argument) tables.short_options += ':';
        }
    }
    tables.long_options.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

// The row of getopt_long's answer `code` (a row value or a short letter).
std::optional<size_t> row_of(const GetoptTables& tables, int code) {
    if (code >= ROW_BASE && static_cast<size_t>(code - ROW_BASE) < tables.specs.size()) {
        return static_cast<size_t>(code - ROW_BASE);
    }
    for (size_t i = 0; i < tables.specs.size(); ++i) {
        const char* short_name = tables.specs[i].short_name;
        if (short_name != nullptr && short_name[1] == code) return i;
    }
    return std::nullopt;
}

// The argument as the user wrote it: "--name" without "=value", or "-x".
std::string written_option(char** argv, int index, int short_letter) {
    if (short_letter != 0) return std::string("-") + static_cast<char>(short_letter);
    const std::string word = argv[index];
    return word.substr(0, word.find('='));
}

CommandLine wrong(std::string error) {
    CommandLine line;
    line.outcome = CommandLineOutcome::wrong;
    line.error = std::move(error);
    return line;
}

std::string value_problem(const OptionSpec& spec) {
    if (spec.problem != nullptr && *spec.problem != '\0') return spec.problem;
    return std::string(spec.name) + " needs a value";
}

}  // namespace

CommandLine read_command_line(int argc, char** argv, std::span<const OptionSpec> specs,
                              const std::function<bool(size_t row, const char* value)>& apply) {
    const GetoptTables tables = getopt_tables(specs);
    optind = 0;  // a fresh scan, also when a process reads several lines
    opterr = 0;  // the errors are ours, worded alike in every tool
    for (;;) {
        const int code = getopt_long(argc, argv, tables.short_options.c_str(),
                                     tables.long_options.data(), nullptr);
        if (code == -1) break;
        if (code == '?') {
            // optopt is the row of a known long option given a value it
            // does not take, the letter of an unknown short one, else 0.
            const std::optional<size_t> row = optopt != 0 ? row_of(tables, optopt) : std::nullopt;
            if (row && optopt >= ROW_BASE) {
                return wrong(std::string(tables.specs[*row].name) + " takes no value");
            }
            const int letter = optopt > 0 && optopt < ROW_BASE ? optopt : 0;
            return wrong("unknown option '" + written_option(argv, optind - 1, letter) + "'");
        }
        if (code == ':') {
            const std::optional<size_t> row = row_of(tables, optopt);
            return wrong(row ? value_problem(tables.specs[*row]) : "an option needs a value");
        }
        const std::optional<size_t> row = row_of(tables, code);
        if (!row) return wrong("unknown option");
        if (*row >= specs.size()) {
            CommandLine line;
            line.outcome = *row - specs.size() == HELP_ROW ? CommandLineOutcome::help
                                                           : CommandLineOutcome::version;
            return line;
        }
        if (!apply(*row, optarg)) return wrong(value_problem(specs[*row]));
    }
    CommandLine line;
    for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[i]);
    return line;
}

std::optional<int> answer_command_line(const CommandLine& line, const char* program,
                                       const char* usage) {
    switch (line.outcome) {
        case CommandLineOutcome::run:
            return std::nullopt;
        case CommandLineOutcome::help:
            std::fputs(usage, stdout);
            return 0;
        case CommandLineOutcome::version:
            std::printf("%s %s\n", program, tolka_version());
            return 0;
        case CommandLineOutcome::wrong:
            return argument_error(program, line.error);
    }
    return argument_error(program, line.error);
}

int argument_error(const char* program, const std::string& error) {
    std::fprintf(stderr, "%s: %s (see --help)\n", program, error.c_str());
    return 2;
}

const char* tolka_version() {
    return TOLKA_VERSION;
}

}  // namespace tolka
