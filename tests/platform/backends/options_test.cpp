/*
 * Checks how a command line is split into the program's own options and the parameters passed on
 * to the DOS side. One table holds lines that must parse without error, the other lines that must
 * be refused with a given message.
 */
#include "platform/backends/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace backends {
namespace {

CommandLine Parse(std::vector<const char*> args) {
    // The parser gets an argument list as main does, so a program name has to fill the first
    // place.
    args.insert(args.begin(), "volink");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, RecognisedOnlyBeforeTheFirstDosParameter) {
    struct Case {
        std::vector<const char*> args;
        bool headless = false;
        const char* script = "";
        int scale = 2;
        std::vector<std::string> dosArgs = {};
    };
    // Fields a case leaves out keep the defaults above, so each row names only what differs. A
    // script alone turns headless on; "--" ends the options and is dropped itself; a single dash
    // already counts as a DOS parameter, as with "-x".
    const Case cases[] = {
        {.args = {}},
        {.args = {"A.TAV"}, .dosArgs = {"A.TAV"}},
        {.args = {"--headless", "--script", "s.txt", "A.TAV", "30", "0", "-E", "G.GRP"},
         .headless = true,
         .script = "s.txt",
         .dosArgs = {"A.TAV", "30", "0", "-E", "G.GRP"}},
        {.args = {"--script=run.txt"}, .headless = true, .script = "run.txt"},
        {.args = {"--scale", "3", "X"}, .scale = 3, .dosArgs = {"X"}},
        {.args = {"--scale=1"}, .scale = 1},
        {.args = {"A.TAV", "--headless"}, .dosArgs = {"A.TAV", "--headless"}},
        {.args = {"--headless", "--", "--odd-name"}, .headless = true, .dosArgs = {"--odd-name"}},
        {.args = {"--headless", "-x"}, .headless = true, .dosArgs = {"-x"}},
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
    // A missing value and an empty one after "=" get different messages. For the scale, 0 and 9
    // lie just outside the range, and "2x" shows that digits followed by other text are refused.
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
        // Looks for a part of the message, which lets the later scale cases give only its
        // beginning.
        EXPECT_NE(line.error.find(c.error), std::string::npos) << c.args[0] << ": " << line.error;
    }
}

}  // namespace
}  // namespace backends
