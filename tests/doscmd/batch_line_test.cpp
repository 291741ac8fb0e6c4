// Taking batch lines apart: the table of what the command processor makes of each form.

#include "doscmd/batch_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace doscmd {
namespace {

using Kind = BatchCommand::Kind;
using Words = std::vector<std::string>;

struct LineCase {
    std::string line;
    Kind kind;
    bool quiet = false;
    std::string program = {};  // kProgram: the program; kChangeDirectory, kEchoText: text
    Words arguments = {};
    std::string target = {};  // the redirection's target, empty for none
    bool append = false;
    char drive = 0;
    bool discard = false;  // the redirection's target is NUL
};

// Names the case by its line, with control characters spelled out, so a failure says which.
void PrintTo(const LineCase& c, std::ostream* os) {
    for (char ch : c.line) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u >= 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", u);
            *os << code;
        } else {
            *os << ch;
        }
    }
}

// Names a case by its place in the table and the words of its line (letters and digits
// only), so that every name is unique, a valid test name and the same on every run.
std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) {
    constexpr std::size_t kLength = 40;
    char index[24];
    std::snprintf(index, sizeof index, "L%02zu", info.index);
    std::string name = index;
    bool gap = true;
    for (char ch : info.param.line) {
        if (name.size() >= kLength) break;
        const bool word =
            (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (word && gap) name += '_';
        if (word) name += ch;
        gap = !word;
    }
    return name;
}

class BatchLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(BatchLineTable, ParsesAsTheCommandProcessorDid) {
    const LineCase& c = GetParam();
    const BatchCommand got = ParseBatchLine(c.line);
    ASSERT_EQ(got.kind, c.kind) << c.line << " -> " << got.reason;
    EXPECT_EQ(got.quiet, c.quiet) << c.line;
    EXPECT_EQ(got.drive, c.drive) << c.line;
    if (c.kind == Kind::kProgram) {
        EXPECT_EQ(got.program, c.program) << c.line;
        EXPECT_EQ(got.arguments, c.arguments) << c.line;
        ASSERT_EQ(got.output.has_value(), !c.target.empty()) << c.line;
        if (got.output) {
            EXPECT_EQ(got.output->target, c.target) << c.line;
            EXPECT_EQ(got.output->append, c.append) << c.line;
            EXPECT_EQ(got.output->discard, c.discard) << c.line;
        }
    } else {
        EXPECT_EQ(got.text, c.program) << c.line;
        EXPECT_FALSE(got.output) << c.line;
    }
    if (c.kind == Kind::kRefused) {
        EXPECT_FALSE(got.reason.empty()) << c.line;
    }
}

const std::string kVo2tavLine =
    "C:\\VOLINK\\VO2TAV -E -rC:\\VOLINK\\TAVGROUP.LOG @G1.GRP > C:\\VOLINK\\TAVGROUP.TAV";

INSTANTIATE_TEST_SUITE_P(
    Forms, BatchLineTable,
    ::testing::Values(
        // Echo and comments.
        LineCase{"@echo off", Kind::kEchoOff, true}, LineCase{"ECHO OFF  ", Kind::kEchoOff},
        LineCase{"  @  Echo On", Kind::kEchoOn, true}, LineCase{"echo", Kind::kEchoState},
        LineCase{"echo Hello  world", Kind::kEchoText, false, "Hello  world"},
        LineCase{"echo offside", Kind::kEchoText, false, "offside"},
        LineCase{"echo.", Kind::kEchoText}, LineCase{"@ECHO.", Kind::kEchoText, true},
        LineCase{"echo.off", Kind::kEchoText, false, "off"},
        LineCase{"echo. two  words", Kind::kEchoText, false, " two  words"},
        LineCase{"echo.>x", Kind::kRefused},
        LineCase{"rem anything | at > all < here %1", Kind::kNothing},
        LineCase{"@REM", Kind::kNothing, true}, LineCase{":label", Kind::kNothing},
        LineCase{"", Kind::kNothing}, LineCase{" \t ", Kind::kNothing},
        // Drives and directories.
        LineCase{"D:", Kind::kDrive, false, "", {}, "", false, 'D'},
        LineCase{"c: \t", Kind::kDrive, false, "", {}, "", false, 'C'},
        LineCase{"@d:", Kind::kDrive, true, "", {}, "", false, 'D'},
        LineCase{"D: foo", Kind::kRefused}, LineCase{"1:", Kind::kProgram, false, "1:"},
        LineCase{"cd \\GROUPS\\G1", Kind::kChangeDirectory, false, "\\GROUPS\\G1"},
        LineCase{"CHDIR\tsub", Kind::kChangeDirectory, false, "sub"},
        LineCase{"cd\\VOLINK", Kind::kChangeDirectory, false, "\\VOLINK"},
        LineCase{"cd..", Kind::kChangeDirectory, false, ".."}, LineCase{"cd", Kind::kShowDirectory},
        LineCase{"cd  ", Kind::kShowDirectory},
        LineCase{"cd d:", Kind::kShowDirectory, false, "", {}, "", false, 'D'},
        LineCase{"cd a b", Kind::kRefused}, LineCase{"cd > out", Kind::kRefused},
        LineCase{"cdrom x", Kind::kProgram, false, "cdrom", {"x"}},
        // Programs, arguments and redirection.
        LineCase{kVo2tavLine,
                 Kind::kProgram,
                 false,
                 "C:\\VOLINK\\VO2TAV",
                 {"-E", "-rC:\\VOLINK\\TAVGROUP.LOG", "@G1.GRP"},
                 "C:\\VOLINK\\TAVGROUP.TAV"},
        LineCase{"VOLINK TAVGROUP.TAV 30 0 -E G1.GRP",
                 Kind::kProgram,
                 false,
                 "VOLINK",
                 {"TAVGROUP.TAV", "30", "0", "-E", "G1.GRP"}},
        LineCase{"prog a>out.txt", Kind::kProgram, false, "prog", {"a"}, "out.txt"},
        LineCase{"prog >>LOG.TXT b", Kind::kProgram, false, "prog", {"b"}, "LOG.TXT", true},
        LineCase{"prog a >> log.txt", Kind::kProgram, false, "prog", {"a"}, "log.txt", true},
        LineCase{"prog\ta\t\tb", Kind::kProgram, false, "prog", {"a", "b"}},
        LineCase{"prog \"two words\"", Kind::kProgram, false, "prog", {"\"two", "words\""}},
        LineCase{"prog caf\xe9 \x81", Kind::kProgram, false, "prog", {"caf\xe9", "\x81"}},
        LineCase{"@prog;x", Kind::kProgram, true, "prog;x"},
        // Devices: NUL in any case, directory or extension discards; CON is no redirection.
        LineCase{"prog > NUL", Kind::kProgram, false, "prog", {}, "NUL", false, 0, true},
        LineCase{"prog >nul.tav", Kind::kProgram, false, "prog", {}, "nul.tav", false, 0, true},
        LineCase{"prog >> C:\\TMP\\Nul",
                 Kind::kProgram,
                 false,
                 "prog",
                 {},
                 "C:\\TMP\\Nul",
                 true,
                 0,
                 true},
        LineCase{"prog > nul:", Kind::kProgram, false, "prog", {}, "nul:", false, 0, true},
        LineCase{"prog a > CON", Kind::kProgram, false, "prog", {"a"}},
        LineCase{"prog >>con.txt", Kind::kProgram, false, "prog"},
        LineCase{"prog > NULL", Kind::kProgram, false, "prog", {}, "NULL"},
        LineCase{"prog > COM5", Kind::kProgram, false, "prog", {}, "COM5"},
        LineCase{"prog > CON > NUL", Kind::kRefused}, LineCase{"prog > PRN", Kind::kRefused},
        LineCase{"prog > aux", Kind::kRefused}, LineCase{"prog > Com1", Kind::kRefused},
        LineCase{"prog > D:\\COM4.TXT", Kind::kRefused}, LineCase{"prog > lpt1:", Kind::kRefused},
        LineCase{"prog > LPT3", Kind::kRefused},
        // Refused: what the processor does not do.
        LineCase{"prog >", Kind::kRefused}, LineCase{"> out.txt", Kind::kRefused},
        LineCase{"prog > a > b", Kind::kRefused}, LineCase{"prog < in.txt", Kind::kRefused},
        LineCase{"dir | sort", Kind::kRefused}, LineCase{"prog|more", Kind::kRefused},
        LineCase{"del *.TAV", Kind::kRefused}, LineCase{"COPY a b", Kind::kRefused},
        LineCase{"set X=1", Kind::kRefused}, LineCase{"goto end", Kind::kRefused},
        LineCase{"@if exist a b", Kind::kRefused, true}, LineCase{"prog %1", Kind::kRefused},
        LineCase{"echo hi > file", Kind::kRefused}, LineCase{"prog a\rb", Kind::kRefused},
        LineCase{std::string("prog \0x", 7), Kind::kRefused},
        LineCase{"prog \x1b[2J", Kind::kRefused}, LineCase{"prog \x7f", Kind::kRefused}),
    CaseName);

// The reason is what the user reads in the batch's report, so each refusal keeps its words.
TEST(BatchLine, ARefusalSaysWhy) {
    struct Case {
        std::string line;
        std::string reason;
    };
    const Case cases[] = {
        {"@prog " + std::string(122, 'a'), "the line is longer than 127 characters"},
        {"prog a\rb", "the line holds the control character 0x0D"},
        {"prog \x7f", "the line holds the control character 0x7F"},
        {"dir | sort", "pipes ('|') are not supported"},
        {"prog < in", "input redirection ('<') is not supported"},
        {"prog %1", "batch parameters and variables ('%') are not supported"},
        {"echo.>x", "redirecting the output of echo is not supported"},
        {"echo hi > file", "redirecting the output of echo is not supported"},
        {"D: foo", "unexpected text after the drive d:"},
        {"c:>x", "unexpected text after the drive c:"},
        {"cd > out", "redirecting the output of cd is not supported"},
        {"cd a b", "too many parameters for cd"},
        {"DEL *.TAV", "the internal command 'del' is not supported"},
        {"prog >", "'>' without a file name"},
        {"prog > a >> b", "more than one output redirection"},
        {"prog > CON > NUL", "more than one output redirection"},
        {"prog > D:\\Com4.TXT", "the device D:\\Com4.TXT cannot be written to"},
        {"> out.txt", "no program before the redirection"},
    };
    for (const Case& c : cases) {
        const BatchCommand got = ParseBatchLine(c.line);
        EXPECT_EQ(got.kind, Kind::kRefused) << c.line;
        EXPECT_EQ(got.reason, c.reason) << c.line;
    }
}

TEST(BatchLine, TheLongestLineIs127Characters) {
    const std::string at127 = "prog " + std::string(122, 'a');
    ASSERT_EQ(at127.size(), 127u);
    EXPECT_EQ(ParseBatchLine(at127).kind, Kind::kProgram);
    const BatchCommand longer = ParseBatchLine("@" + at127);
    EXPECT_EQ(longer.kind, Kind::kRefused);
    EXPECT_TRUE(longer.quiet);
    EXPECT_NE(longer.reason.find("127"), std::string::npos) << longer.reason;
}

}  // namespace
}  // namespace doscmd
