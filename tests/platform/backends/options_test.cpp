/*
 * Checks how ParseCommandLine divides a command line into the options of the backend and the
 * parameters left for the DOS program. Both tests walk a table: one compares the resulting fields,
 * the other looks for a piece of the error text.
 */
#include "platform/backends/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace backends {
namespace {

// Puts a program name in front, as main would receive it, so the cases list just the arguments
// proper.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "volink");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, RecognisedOnlyBeforeTheFirstDosParameter) {
    struct Case {
        std::vector<const char*> args;
        bool headless;
        const char* script;
        int scale;
        std::vector<std::string> dosArgs;
    };
    // The first word that is not a known kind of option ends the options, and from there on the
    // words pass through unchanged, even --headless. A single dash already counts as a parameter.
    // A bare -- ends the options too but is itself dropped. Scale is 2 when not given.
    const Case cases[] = {
        {{}, false, "", 2, {}},
        {{"A.TAV"}, false, "", 2, {"A.TAV"}},
        {{"--headless", "--script", "s.txt", "A.TAV", "30", "0", "-E", "G.GRP"},
         true,
         "s.txt",
         2,
         {"A.TAV", "30", "0", "-E", "G.GRP"}},
        {{"--script=run.txt"}, true, "run.txt", 2, {}},
        {{"--scale", "3", "X"}, false, "", 3, {"X"}},
        {{"--scale=1"}, false, "", 1, {}},
        {{"A.TAV", "--headless"}, false, "", 2, {"A.TAV", "--headless"}},
        {{"--headless", "--", "--odd-name"}, true, "", 2, {"--odd-name"}},
        {{"--headless", "-x"}, true, "", 2, {"-x"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_TRUE(line.error.empty()) << line.error;
        EXPECT_EQ(line.options.headless, c.headless);
        EXPECT_EQ(line.options.scriptFile, c.script);
        EXPECT_EQ(line.options.scale, c.scale);
        EXPECT_EQ(line.dosArgs, c.dosArgs);
    }
    EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(Options, RefusesWhatItDoesNotUnderstand) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // A value must be a number as a whole, so 2x is refused and not read as 2.
    const Case cases[] = {
        {{"--window"}, "unknown option --window"},
        {{"--script"}, "--script needs a value"},
        {{"--script="}, "--script needs a file name"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 8"},
        {{"--scale", "9"}, "--scale needs"},
        {{"--scale", "2x"}, "--scale needs"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        // The message prints the first argument, so a case needs at least one.
        EXPECT_NE(line.error.find(c.error), std::string::npos) << c.args[0] << ": " << line.error;
    }
}

}  // namespace
}  // namespace backends
