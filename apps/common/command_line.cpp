#include "apps/common/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace tolka {

namespace {

// getopt_long's return value for the table's row i; above every char, so
// that a short option's letter never collides with a row.
constexpr int ROW_BASE = 0x100;

// The rows every tool has, after its own.
constexpr OptionForm COMMON_FORMS[] = {
    {"--help", "-h", nullptr, ""},
    {"--version", "-V", nullptr, ""},
};
constexpr size_t HELP_ROW = 0;  // and the version row after it

struct GetoptTables {
    std::vector<OptionForm> forms;  // the tool's rows, then COMMON_FORMS
    std::vector<option> long_options;
    std::string short_options;
};

GetoptTables getopt_tables(std::span<const OptionForm> tool_forms) {
    GetoptTables tables;
    tables.forms.assign(tool_forms.begin(), tool_forms.end());
    tables.forms.insert(tables.forms.end(), std::begin(COMMON_FORMS), std::end(COMMON_FORMS));
    // ':' first: a missing value is told apart from an unknown option.
    tables.short_options = ":";
    for (size_t i = 0; i < tables.forms.size(); ++i) {
        const OptionForm& form = tables.forms[i];
        const int has_arg = form.value_name != nullptr ? required_argument : no_argument;
        tables.long_options.push_back(
            {form.name + 2, has_arg, nullptr, static_cast<int>(ROW_BASE + i)});
        if (form.short_name != nullptr) {
            tables.short_options += form.short_name[1];
            if (has_arg == required_argument) tables.short_options += ':';
        }
    }
    tables.long_options.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

// The row of getopt_long's answer `code` (a row value or a short letter).
std::optional<size_t> row_of(const GetoptTables& tables, int code) {
    if (code >= ROW_BASE && static_cast<size_t>(code - ROW_BASE) < tables.forms.size()) {
        return static_cast<size_t>(code - ROW_BASE);
    }
    for (size_t i = 0; i < tables.forms.size(); ++i) {
        const char* short_name = tables.forms[i].short_name;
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

std::string value_problem(const OptionForm& form) {
    if (form.problem != nullptr && *form.problem != '\0') return form.problem;
    return std::string(form.name) + " needs a value";
}

}  // namespace

CommandLine read_command_line(int argc, char** argv, std::span<const OptionForm> forms,
                              const std::function<bool(size_t row, const char* value)>& apply) {
    const GetoptTables tables = getopt_tables(forms);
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
                return wrong(std::string(tables.forms[*row].name) + " takes no value");
            }
            const int letter = optopt > 0 && optopt < ROW_BASE ? optopt : 0;
            return wrong("unknown option '" + written_option(argv, optind - 1, letter) + "'");
        }
        if (code == ':') {
            const std::optional<size_t> row = row_of(tables, optopt);
            return wrong(row ? value_problem(tables.forms[*row]) : "an option needs a value");
        }
        const std::optional<size_t> row = row_of(tables, code);
        if (!row) return wrong("unknown option");
        if (*row >= forms.size()) {
            CommandLine line;
            line.outcome = *row - forms.size() == HELP_ROW ? CommandLineOutcome::help
                                                           : CommandLineOutcome::version;
            return line;
        }
        if (!apply(*row, optarg)) return wrong(value_problem(forms[*row]));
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

bool parse_separation(const char* text, uint32_t& percent) {
    constexpr size_t MAX_DIGITS = 3;
    const std::string_view digits = text;
    if (digits.empty() || digits.size() > MAX_DIGITS) return false;
    uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 100) return false;
    percent = value;
    return true;
}

}  // namespace tolka
