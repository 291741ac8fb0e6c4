// The dominance batch modes end to end: the volink program run on the sample models and on
// bad input, its lines read back against the model's own dominance.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "model_test_support.h"
#include "platform/dos/io_error.h"
#include "support/temp_tree.h"
#include "volink/model/dominance_walk.h"
#include "volink/model/print_dominance.h"
#include "volink/model/tav_reader.h"

// POSIX leaves the declaration of this variable to the program. It is handed to posix_spawn so
// that the child gets the test's own environment.
extern char** environ;

namespace model {
namespace {

// The status stays -1 if the program could not be started. A normal end gives its exit code, 0 to
// 255, and any other end 1000 plus the raw wait status, so a crash cannot pass for an exit code.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs build/bin/volink with the arguments, standard output and error into files.
ProgramRun RunVolink(const std::vector<std::string>& args) {
    testsupport::TempTree tmp;
    const std::string outPath = (tmp / "out").string(), errPath = (tmp / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::string program = std::string(VOLINK_BIN_DIR) + "/volink";
    // The argument vector needs writable char pointers, which the const args cannot give. The
    // pointers lead into program and copy, so neither may change or go away before the spawn call.
    std::vector<std::string> copy = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting comes before the files are read, as the child may still be writing until it
        // ends.
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = testing::ReadBytes(outPath);
    run.err = testing::ReadBytes(errPath);
    return run;
}

// Splits at CR LF, so the text "a\r\nb\r\n" gives two lines and an empty text none. A tail without
// its line end is kept but marked, which makes a comparison fail visibly instead of hiding the
// lost ending.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// There is one field more than there are tabs, so an empty line gives a single empty field and two
// tabs side by side give an empty one between them.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
        fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    return fields;
}

// " 2.5000000000E-01" or "-2.5000000000E-01".
bool IsExponent17(const std::string& s) {
    // The range is half open: 3 to 13 covers the ten decimals at indexes 3 to 12.
    auto digits = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            if (s[k] < '0' || s[k] > '9') return false;
        return true;
    };
    // The length is tested first, since the later terms index up to 16 and must not run on a
    // shorter string. Sign, digit, point, ten decimals, E, sign and two exponent digits make 17.
    return s.size() == 17 && (s[0] == ' ' || s[0] == '-') && digits(1, 2) && s[2] == '.' &&
           digits(3, 13) && s[13] == 'E' && (s[14] == '+' || s[14] == '-') && digits(15, 17);
}

const std::string kCar = std::string(VOLINK_EXAMPLES) + "/CAR.TAV";
const std::string kLarge = std::string(VOLINK_EXAMPLES) + "/LARGE.TAV";
const std::string kGroup = std::string(VOLINK_TEST_DATA) + "/vo2tav/cars.tav";

// One line per ordered pair in model order, the numbers in the 17-character form, each the
// model's range to its eleven digits.
TEST(PrintDominance, PrintsEveryOrderedPairOfTheTopGoal) {
    for (const std::string& file : {kCar, kGroup, kLarge}) {
        SCOPED_TRACE(file);
        auto h = ReadTav(testing::ReadBytes(file), file);
        ASSERT_NE(h, nullptr);
        // The expected ranges come from the model read within the test, while the printed ones
        // come from a separate process.
        const auto d = TopGoalDominance(*h);
        ASSERT_TRUE(d);
        const ProgramRun run = RunVolink({"--dominance", file});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto lines = Lines(run.out);
        const int n = d->alternatives;
        // Each alternative is paired with every other in both orders: four cars give 12 lines, the
        // large model's 13 alternatives 156.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(n * (n - 1)));
        std::size_t k = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (i == j) continue;
                const auto f = Fields(lines[k++]);
                ASSERT_EQ(f.size(), 4u) << lines[k - 1];
                EXPECT_EQ(f[0], h->Alternatives()[i]->Name());
                EXPECT_EQ(f[1], h->Alternatives()[j]->Name());
                EXPECT_TRUE(IsExponent17(f[2])) << f[2];
                EXPECT_TRUE(IsExponent17(f[3])) << f[3];
                // With ten decimals a value below 10 in size is off by at most 5e-11 through
                // rounding, which stays within the tolerance.
                EXPECT_NEAR(std::stod(f[2]), d->ranges[i][j].low, 1e-10) << lines[k - 1];
                EXPECT_NEAR(std::stod(f[3]), d->ranges[i][j].high, 1e-10) << lines[k - 1];
            }
        }
    }
}

// In the sample every car is still possible (no range lies above 0), and Car A leads on
// both ends of its interval (0.198..0.398, see the weights' batch mode) and on regret.
TEST(PrintDominance, PrintsTheRulesOfTheSample) {
    const ProgramRun run = RunVolink({"--rules", kCar});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "non-dominated\tCar A\tCar B\tCar C\tCar D\r\n"
              "maximax\tCar A\r\n"
              "maximin\tCar A\r\n"
              "central values\tCar A\r\n"
              "minimax regret\tCar A\r\n");
}

TEST(PrintDominance, WritesControlBytesOfNamesAsBlanks) {
    testsupport::TempTree tmp;
    // The first name holds a tab, which is also the separator of the output, and the second ends
    // in a control byte.
    tmp.File(
        "TAB.TAV",
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\tB\r\n0 0\r\nC\x01\r\n1 1\r\nEND\r\n"
        "GOAL\r\nG\r\n0 0\r\nCONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\nEND\r\n");
    const std::string file = (tmp / "TAB.TAV").string();
    const ProgramRun dominance = RunVolink({"--dominance", file});
    EXPECT_EQ(dominance.status, 0) << dominance.err;
    const auto lines = Lines(dominance.out);
    ASSERT_EQ(lines.size(), 2u);
    const auto f = Fields(lines[0]);
    // Had the tab in the name been printed as it is, the line would split into five fields.
    ASSERT_EQ(f.size(), 4u) << lines[0];
    EXPECT_EQ(f[0], "A B");
    EXPECT_EQ(f[1], "C ");
    const ProgramRun rules = RunVolink({"--rules", file});
    EXPECT_EQ(rules.status, 0) << rules.err;
    EXPECT_EQ(Fields(Lines(rules.out)[0]),
              (std::vector<std::string>{"non-dominated", "A B", "C "}));
}

TEST(PrintDominance, ErrorsAndEmptyModelsAreThoseOfTheWeights) {
    testsupport::TempTree tmp;
    // The goal's position line holds letters where two numbers belong, which gives runtime error
    // 106. The next file does not open with the HIERARCHY keyword.
    tmp.File("BAD.TAV", "HIERARCHY\r\nm\r\nGOAL\r\nG\r\nx y\r\n");
    tmp.File("NONE.TAV", "WEIGHTS\r\n");
    tmp.File("EMPTY.TAV",
             "HIERARCHY\r\nNo top goal\r\nALTERNATIVES\r\nA\r\n1 1\r\nB\r\n2 2\r\nEND\r\nEND\r\n");
    // One alternative forms no ordered pair, so there is nothing to print, yet the run still
    // counts as a success.
    tmp.File("ONE.TAV",
             "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n0 0\r\nEND\r\n"
             "GOAL\r\nG\r\n0 0\r\nEND\r\nEND\r\n");
    const std::string missing = (tmp / "MISSING.TAV").string();
    const std::string none = (tmp / "NONE.TAV").string();
    const std::string bad = (tmp / "BAD.TAV").string();
    const std::string usage = "usage: volink [options] [file [rate pausedrate param ...]]\n";
    for (const std::string mode : {"--dominance", "--rules"}) {
        // The table is built anew for each mode, because the mode is the first argument of every
        // case.
        const struct {
            std::vector<std::string> args;
            int status;
            std::string err;
        } cases[] = {
            {{mode, missing}, 1, "File \"" + missing + "\" not found.\n"},
            {{mode, none}, 1, "File \"" + none + "\" holds no hierarchy.\n"},
            {{mode, bad}, 106, "Runtime error 106 (invalid numeric format) in file " + bad + "\n"},
            {{mode, (tmp / "EMPTY.TAV").string()}, 0, ""},
            {{mode, (tmp / "ONE.TAV").string()}, 0, ""},
            {{mode}, 2, usage},
            {{mode, "A.TAV", "B.TAV"}, 2, usage},
        };
        for (const auto& c : cases) {
            const ProgramRun run = RunVolink(c.args);
            EXPECT_EQ(run.status, c.status) << mode << " " << c.err;
            // For wrong usage just the beginning of the error text is compared, so more help may
            // follow the first line. The other messages must match in full.
            EXPECT_EQ(run.status == 2 ? run.err.substr(0, c.err.size()) : run.err, c.err) << mode;
            EXPECT_EQ(run.out, "") << mode << " " << c.err;
        }
    }
}

TEST(PrintDominance, AFailingStandardOutputIsADiskWriteError) {
    dos::FileSystem fs;
    // Both printers are called directly, not through the program, because a stream can then be put
    // into a failed state before the first write.
    for (auto print : {PrintDominance, PrintRules}) {
        std::ostringstream out, err;
        out.setstate(std::ios::badbit);
        try {
            print(fs, kCar, out, err);
            // This is reached if the printer returns normally, which would mean that lost output
            // went unreported.
            ADD_FAILURE() << "no error";
        } catch (const dos::IoError& e) {
            EXPECT_EQ(e.Code(), dos::kDiskWriteError);
        }
    }
}

}  // namespace
}  // namespace model
