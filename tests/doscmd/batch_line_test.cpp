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

// Each row of the table pairs one batch line with the fields ParseBatchLine must return for it.
// The members after `kind` have defaults and rows are filled by position, so a row spells out
// values only as far as the last one that differs. The test reads the redirection members for
// kProgram rows only; the other kinds must come back with no redirection at all.
struct LineCase {
    std::string line;
    Kind kind;
    bool quiet = false;
    // A row that leaves this empty still checks something: for "echo." the kind must be kEchoText
    // and the returned text must be empty.
    std::string program = {};  // kProgram: the program; kChangeDirectory, kEchoText: text
    Words arguments = {};
    // A redirection to CON counts as none, so the row for "prog a > CON" leaves this empty too.
    std::string target = {};  // the redirection's target, empty for none
    bool append = false;
    // Compared for every kind, so zero demands that no drive was set. Letters come back in upper
    // case: "c: \t" gives 'C'.
    char drive = 0;
    bool discard = false;  // the redirection's target is NUL
};

// Names the case by its line, with control characters spelled out, so a failure says which.
void PrintTo(const LineCase& c, std::ostream* os) {
    for (char ch : c.line) {
        // Where char is signed, the byte 0xE9 would widen to a negative int and print as FFFFFFE9,
        // which does not fit the buffer below.
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u >= 0x7f) {
            // The backslash, the x, two hex digits and the terminator take 5 bytes.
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
    // A wrong kind ends the case here, because the checks below depend on which kind it is. The
    // reason in the message explains an unexpected refusal.
    ASSERT_EQ(got.kind, c.kind) << c.line << " -> " << got.reason;
    // Checked for refused lines as well: "@if exist a b" must be refused and still be marked
    // quiet.
    EXPECT_EQ(got.quiet, c.quiet) << c.line;
    EXPECT_EQ(got.drive, c.drive) << c.line;
    if (c.kind == Kind::kProgram) {
        EXPECT_EQ(got.program, c.program) << c.line;
        EXPECT_EQ(got.arguments, c.arguments) << c.line;
        // Presence must agree both ways, so a plain "prog" row fails if the parser invents a
        // redirection.
        ASSERT_EQ(got.output.has_value(), !c.target.empty()) << c.line;
        if (got.output) {
            EXPECT_EQ(got.output->target, c.target) << c.line;
            EXPECT_EQ(got.output->append, c.append) << c.line;
            // Discarding does not erase the name: "prog >nul.tav" must give the target "nul.tav"
            // as written and the flag besides.
            EXPECT_EQ(got.output->discard, c.discard) << c.line;
        }
    } else {
        // Refused rows expect an empty text; what was wrong is told in `reason` alone.
        EXPECT_EQ(got.text, c.program) << c.line;
        EXPECT_FALSE(got.output) << c.line;
    }
    if (c.kind == Kind::kRefused) {
        EXPECT_FALSE(got.reason.empty()) << c.line;
    }
}

// The @ in @G1.GRP belongs to the argument. Only one at the start of the line makes it quiet.
const std::string kVo2tavLine =
    "C:\\VOLINK\\VO2TAV -E -rC:\\VOLINK\\TAVGROUP.LOG @G1.GRP > C:\\VOLINK\\TAVGROUP.TAV";

INSTANTIATE_TEST_SUITE_P(
    Forms, BatchLineTable,
    ::testing::Values(
        // Echo and comments.
        LineCase{.line = "@echo off", .kind = Kind::kEchoOff, .quiet = true},
        LineCase{.line = "ECHO OFF  ", .kind = Kind::kEchoOff},
        LineCase{.line = "  @  Echo On", .kind = Kind::kEchoOn, .quiet = true},
        LineCase{.line = "echo", .kind = Kind::kEchoState},
        LineCase{.line = "echo Hello  world", .kind = Kind::kEchoText, .program = "Hello  world"},
        LineCase{.line = "echo offside", .kind = Kind::kEchoText, .program = "offside"},
        LineCase{.line = "echo.", .kind = Kind::kEchoText},
        LineCase{.line = "@ECHO.", .kind = Kind::kEchoText, .quiet = true},
        LineCase{.line = "echo.off", .kind = Kind::kEchoText, .program = "off"},
        LineCase{.line = "echo. two  words", .kind = Kind::kEchoText, .program = " two  words"},
        LineCase{.line = "echo.>x", .kind = Kind::kRefused},
        LineCase{.line = "rem anything | at > all < here %1", .kind = Kind::kNothing},
        LineCase{.line = "@REM", .kind = Kind::kNothing, .quiet = true},
        LineCase{.line = ":label", .kind = Kind::kNothing},
        LineCase{.line = "", .kind = Kind::kNothing},
        LineCase{.line = " \t ", .kind = Kind::kNothing},
        // Drives and directories.
        LineCase{.line = "D:", .kind = Kind::kDrive, .drive = 'D'},
        LineCase{.line = "c: \t", .kind = Kind::kDrive, .drive = 'C'},
        LineCase{.line = "@d:", .kind = Kind::kDrive, .quiet = true, .drive = 'D'},
        LineCase{.line = "D: foo", .kind = Kind::kRefused},
        LineCase{.line = "1:", .kind = Kind::kProgram, .program = "1:"},
        LineCase{
            .line = "cd \\GROUPS\\G1", .kind = Kind::kChangeDirectory, .program = "\\GROUPS\\G1"},
        LineCase{.line = "CHDIR\tsub", .kind = Kind::kChangeDirectory, .program = "sub"},
        LineCase{.line = "cd\\VOLINK", .kind = Kind::kChangeDirectory, .program = "\\VOLINK"},
        LineCase{.line = "cd..", .kind = Kind::kChangeDirectory, .program = ".."},
        LineCase{.line = "cd", .kind = Kind::kShowDirectory},
        LineCase{.line = "cd  ", .kind = Kind::kShowDirectory},
        LineCase{.line = "cd d:", .kind = Kind::kShowDirectory, .drive = 'D'},
        LineCase{.line = "cd a b", .kind = Kind::kRefused},
        LineCase{.line = "cd > out", .kind = Kind::kRefused},
        LineCase{.line = "cdrom x", .kind = Kind::kProgram, .program = "cdrom", .arguments = {"x"}},
        // Programs, arguments and redirection.
        LineCase{.line = kVo2tavLine,
                 .kind = Kind::kProgram,
                 .program = "C:\\VOLINK\\VO2TAV",
                 .arguments = {"-E", "-rC:\\VOLINK\\TAVGROUP.LOG", "@G1.GRP"},
                 .target = "C:\\VOLINK\\TAVGROUP.TAV"},
        LineCase{.line = "VOLINK TAVGROUP.TAV 30 0 -E G1.GRP",
                 .kind = Kind::kProgram,
                 .program = "VOLINK",
                 .arguments = {"TAVGROUP.TAV", "30", "0", "-E", "G1.GRP"}},
        LineCase{.line = "prog a>out.txt",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .arguments = {"a"},
                 .target = "out.txt"},
        LineCase{.line = "prog >>LOG.TXT b",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .arguments = {"b"},
                 .target = "LOG.TXT",
                 .append = true},
        LineCase{.line = "prog a >> log.txt",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .arguments = {"a"},
                 .target = "log.txt",
                 .append = true},
        LineCase{.line = "prog\ta\t\tb",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .arguments = {"a", "b"}},
        LineCase{.line = "prog \"two words\"",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .arguments = {"\"two", "words\""}},
        LineCase{.line = "prog caf\xe9 \x81",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .arguments = {"caf\xe9", "\x81"}},
        LineCase{.line = "@prog;x", .kind = Kind::kProgram, .quiet = true, .program = "prog;x"},
        // Devices: NUL in any case, directory or extension discards; CON is no redirection.
        LineCase{.line = "prog > NUL",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .target = "NUL",
                 .discard = true},
        LineCase{.line = "prog >nul.tav",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .target = "nul.tav",
                 .discard = true},
        LineCase{.line = "prog >> C:\\TMP\\Nul",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .target = "C:\\TMP\\Nul",
                 .append = true,
                 .discard = true},
        LineCase{.line = "prog > nul:",
                 .kind = Kind::kProgram,
                 .program = "prog",
                 .target = "nul:",
                 .discard = true},
        LineCase{
            .line = "prog a > CON", .kind = Kind::kProgram, .program = "prog", .arguments = {"a"}},
        LineCase{.line = "prog >>con.txt", .kind = Kind::kProgram, .program = "prog"},
        LineCase{
            .line = "prog > NULL", .kind = Kind::kProgram, .program = "prog", .target = "NULL"},
        LineCase{
            .line = "prog > COM5", .kind = Kind::kProgram, .program = "prog", .target = "COM5"},
        LineCase{.line = "prog > CON > NUL", .kind = Kind::kRefused},
        LineCase{.line = "prog > PRN", .kind = Kind::kRefused},
        LineCase{.line = "prog > aux", .kind = Kind::kRefused},
        LineCase{.line = "prog > Com1", .kind = Kind::kRefused},
        LineCase{.line = "prog > D:\\COM4.TXT", .kind = Kind::kRefused},
        LineCase{.line = "prog > lpt1:", .kind = Kind::kRefused},
        LineCase{.line = "prog > LPT3", .kind = Kind::kRefused},
        // Refused: what the processor does not do.
        LineCase{.line = "prog >", .kind = Kind::kRefused},
        LineCase{.line = "> out.txt", .kind = Kind::kRefused},
        LineCase{.line = "prog > a > b", .kind = Kind::kRefused},
        LineCase{.line = "prog < in.txt", .kind = Kind::kRefused},
        LineCase{.line = "dir | sort", .kind = Kind::kRefused},
        LineCase{.line = "prog|more", .kind = Kind::kRefused},
        LineCase{.line = "del *.TAV", .kind = Kind::kRefused},
        LineCase{.line = "COPY a b", .kind = Kind::kRefused},
        LineCase{.line = "set X=1", .kind = Kind::kRefused},
        LineCase{.line = "goto end", .kind = Kind::kRefused},
        LineCase{.line = "@if exist a b", .kind = Kind::kRefused, .quiet = true},
        LineCase{.line = "prog %1", .kind = Kind::kRefused},
        LineCase{.line = "echo hi > file", .kind = Kind::kRefused},
        LineCase{.line = "prog a\rb", .kind = Kind::kRefused},
        LineCase{.line = std::string("prog \0x", 7), .kind = Kind::kRefused},
        LineCase{.line = "prog \x1b[2J", .kind = Kind::kRefused},
        LineCase{.line = "prog \x7f", .kind = Kind::kRefused}),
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
    // "prog " is 5 characters, and 122 more make exactly 127, the last length accepted.
    const std::string at127 = "prog " + std::string(122, 'a');
    ASSERT_EQ(at127.size(), 127u);
    EXPECT_EQ(ParseBatchLine(at127).kind, Kind::kProgram);
    // The leading @ counts towards the length, so this line has 128 characters. It must still be
    // marked quiet although it is refused.
    const BatchCommand longer = ParseBatchLine("@" + at127);
    EXPECT_EQ(longer.kind, Kind::kRefused);
    EXPECT_TRUE(longer.quiet);
    EXPECT_NE(longer.reason.find("127"), std::string::npos) << longer.reason;
}

}  // namespace
}  // namespace doscmd
