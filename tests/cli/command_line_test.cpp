// The shared option parser: the forms users type in other tools, and the
// errors, on a small table like the tools' own.
#include "apps/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolka {
namespace {

struct Picked {
    std::string jobs;
    std::string seconds;
    bool force = false;
    bool loop = false;
};

const OptionRow<Picked> TABLE[] = {
    {"--jobs", "-j", "N", "--jobs needs a number",
     [](Picked& p, const char* v) { return !(p.jobs = v).empty() && p.jobs != "x"; }},
    {"--seconds", nullptr, "S", "",
     [](Picked& p, const char* v) { return !(p.seconds = v).empty(); }},
    {"--force", "-f", nullptr, "", [](Picked& p, const char*) { return p.force = true; }},
    {"--loop", nullptr, nullptr, "", [](Picked& p, const char*) { return p.loop = true; }},
};

struct Parsed {
    CommandLine line;
    Picked picked;
};

Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Parsed parsed;
    parsed.line = read_command_line<Picked>(static_cast<int>(words.size()), argv.data(), TABLE,
                                            parsed.picked);
    return parsed;
}

using Words = std::vector<std::string>;

TEST(CommandLine, FormsOfOtherTools) {
    struct Case {
        Words words;
        std::string jobs, seconds;
        bool force;
        Words operands;
    };
    const Case cases[] = {
        {{"-j2", "a.xm"}, "2", "", false, {"a.xm"}},
        {{"-j", "2", "a.xm"}, "2", "", false, {"a.xm"}},
        {{"--jobs=2", "a.xm"}, "2", "", false, {"a.xm"}},
        {{"--jobs", "2", "a.xm"}, "2", "", false, {"a.xm"}},
        {{"--seconds=10", "a.xm", "b.wav"}, "", "10", false, {"a.xm", "b.wav"}},
        {{"--sec=1.5", "a.xm"}, "", "1.5", false, {"a.xm"}},  // a unique prefix
        {{"-fj3", "a.xm"}, "3", "", true, {"a.xm"}},          // bundled
        {{"-fj", "3", "a.xm"}, "3", "", true, {"a.xm"}},
        {{"a.xm", "-f", "b.xm"}, "", "", true, {"a.xm", "b.xm"}},  // options after operands
        {{"-f", "--", "-j2", "--x"}, "", "", true, {"-j2", "--x"}},
        {{"-", "-f"}, "", "", true, {"-"}},          // "-" is an operand (standard input/output)
        {{"--seconds", "-3"}, "", "-3", false, {}},  // a value may start with '-'
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.words);
        const std::string shown = ::testing::PrintToString(c.words);
        EXPECT_EQ(parsed.line.outcome, CommandLineOutcome::run) << shown << parsed.line.error;
        EXPECT_EQ(parsed.picked.jobs, c.jobs) << shown;
        EXPECT_EQ(parsed.picked.seconds, c.seconds) << shown;
        EXPECT_EQ(parsed.picked.force, c.force) << shown;
        EXPECT_EQ(parsed.line.operands, c.operands) << shown;
    }
}

TEST(CommandLine, HelpVersionAndErrors) {
    struct Case {
        Words words;
        CommandLineOutcome outcome;
        std::string error;
    };
    const Case cases[] = {
        {{"-h"}, CommandLineOutcome::help, ""},
        {{"a.xm", "--help"}, CommandLineOutcome::help, ""},
        {{"-fh"}, CommandLineOutcome::help, ""},
        {{"-V"}, CommandLineOutcome::version, ""},
        {{"--version"}, CommandLineOutcome::version, ""},
        {{"--frobnicate"}, CommandLineOutcome::wrong, "unknown option '--frobnicate'"},
        {{"--frobnicate=3"}, CommandLineOutcome::wrong, "unknown option '--frobnicate'"},
        {{"-x"}, CommandLineOutcome::wrong, "unknown option '-x'"},
        {{"-fx"}, CommandLineOutcome::wrong, "unknown option '-x'"},
        {{"-j"}, CommandLineOutcome::wrong, "--jobs needs a number"},
        {{"--jobs"}, CommandLineOutcome::wrong, "--jobs needs a number"},
        {{"--jobs=x"}, CommandLineOutcome::wrong, "--jobs needs a number"},
        {{"--seconds"}, CommandLineOutcome::wrong, "--seconds needs a value"},
        {{"--force=yes"}, CommandLineOutcome::wrong, "--force takes no value"},
        {{"--help=1"}, CommandLineOutcome::wrong, "--help takes no value"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.words);
        const std::string shown = ::testing::PrintToString(c.words);
        EXPECT_EQ(parsed.line.outcome, c.outcome) << shown;
        EXPECT_EQ(parsed.line.error, c.error) << shown;
    }
}

}  // namespace
}  // namespace tolka
