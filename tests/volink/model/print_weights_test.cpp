// Batch mode end to end: the volink program run on the sample model and on bad input, and
// the weights lines checked against an independent vertex enumeration.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "brute_force.h"
#include "model_test_support.h"
#include "platform/dos/io_error.h"
#include "support/temp_tree.h"
#include "volink/model/print_weights.h"
#include "volink/model/tav_reader.h"
#include "volink/model/weights_lines.h"

// Runs the volink executable as a child process and compares its exit status, output and error
// text with what batch mode must give. RunVolink does each run, so every check on a ProgramRun
// covers argument handling as well as the calculation. The brute-force test also loads the same
// file in process through ReadTav, and holds both the computed intervals and the printed text
// against one enumeration. The last test calls PrintWeights directly, because it needs an output
// stream that has already failed.
extern char** environ;

namespace model {
namespace {

// The initial status of -1 survives when the program cannot be started, so such a run matches no
// expected exit status.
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
    // The child opens both files as its descriptors 1 and 2, so the test's own output stays where
    // it was.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::string program = std::string(VOLINK_BIN_DIR) + "/volink";
    std::vector<char*> argv{program.data()};
    // argv needs writable char pointers, which the const arguments cannot give. The pointers lead
    // into these strings, so the copy must stay unchanged and alive until the spawn.
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    // The argument array has to end with a null pointer, which is how the new program finds its
    // end.
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // An exit code lies between 0 and 255. A run ended by a signal gives 1000 plus the raw
        // wait status, for example 1011 for signal 11 without a core dump, so it cannot pass for
        // an exit code.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = testing::ReadBytes(outPath);
    run.err = testing::ReadBytes(errPath);
    return run;
}

const std::string kCar = std::string(VOLINK_EXAMPLES) + "/CAR.TAV";

TEST(PrintWeights, PrintsTheWeightsLinesOfTheSampleModel) {
    ProgramRun run = RunVolink({"--print-weights", kCar});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each line holds the name, a tab, the lower bound, a tab and the upper bound, ended by CR LF.
    // The blank before a number is its sign column.
    EXPECT_EQ(run.out,
              "Car A\t 1.9844599845E-01\t 3.9802296965E-01\r\n"
              "Car B\t 1.5087328131E-01\t 3.2214640198E-01\r\n"
              "Car C\t 1.7119565217E-01\t 3.7641509434E-01\r\n"
              "Car D\t 1.4841269841E-01\t 3.1094877662E-01\r\n");
}

// A TAB or another control byte in a name would split the columns (or the lines, or drive
// the terminal): each stands as a blank, so the sample's lines come out as they are.
TEST(PrintWeights, ControlBytesInANameNeverSplitTheColumns) {
    std::string text = testing::ReadBytes(kCar);
    const auto rename = [&](const std::string& from, const std::string& to) {
        text.replace(text.find("\r\n" + from + "\r\n"), from.size() + 4, "\r\n" + to + "\r\n");
    };
    rename("Car A", "Car\tA");
    rename("Car B",
           "Car\x1b"
           "B");
    rename("Car C", "Car\rC");
    rename("Car D",
           "Car\x7f"
           "D");
    testsupport::TempTree tmp;
    tmp.File("ODD.TAV", text);
    EXPECT_EQ(RunVolink({"--print-weights", (tmp / "ODD.TAV").string()}).out,
              RunVolink({"--print-weights", kCar}).out);
    // Other bytes, code page 437 letters among them, stay as they are.
    EXPECT_EQ(FormatWeightsLine("Caf\x82 \xff!", {0.0, 1.0}),
              "Caf\x82 \xff!\t 0.0000000000E+00\t 1.0000000000E+00");
}

// The same intervals from first principles: every vertex of every region, by brute force.
// The second model is the converter's output for the example group, as vo2tav writes it.
TEST(PrintWeights, IntervalsAgreeWithABruteForceEnumeration) {
    const std::string converted = std::string(VOLINK_TEST_DATA) + "/vo2tav/cars.tav";
    for (const std::string& file : {kCar, converted}) {
        SCOPED_TRACE(file);
        auto h = ReadTav(testing::ReadBytes(file), file);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(h->TopGoal(), nullptr);
        const AhpGoal& top = *h->TopGoal();
        const int alternatives = h->Alternatives().Count();
        ASSERT_GT(alternatives, 1);
        // Each subgoal is enumerated with no intervals below it, so the expectation holds for
        // models whose top goal stands directly on bottom goals. The sets are kept in subgoal
        // order for the top goal's enumeration.
        std::vector<std::vector<engine::WeightInterval>> below;
        for (const AhpAlternative* e : top.Subgoals())
            below.push_back(testing::BruteIntervals(*e->AsGoal(), alternatives, {}));
        auto expected = testing::BruteIntervals(top, alternatives, below);
        // The printed lines carry the same numbers (to their eleven digits).
        const ProgramRun run = RunVolink({"--print-weights", file});
        EXPECT_EQ(run.status, 0) << run.err;
        std::istringstream printed(run.out);
        for (int a = 0; a < alternatives; ++a) {
            EXPECT_NEAR(top.GetWeights()[a].lower, expected[a].lower, 1e-10) << a;
            EXPECT_NEAR(top.GetWeights()[a].upper, expected[a].upper, 1e-10) << a;
            std::string line;
            ASSERT_TRUE(std::getline(printed, line));
            const std::string name = h->Alternatives()[a]->Name();
            // The tab right after the name proves that the name was printed whole, and it marks
            // where the numbers start.
            ASSERT_EQ(line.substr(0, name.size() + 1), name + "\t");
            double lower = 0, upper = 0;
            // The %lf conversion skips the tab and blanks before each number. getline leaves the
            // CR at the end of the line, but scanning stops after the second number.
            ASSERT_EQ(std::sscanf(line.c_str() + name.size(), "%lf %lf", &lower, &upper), 2)
                << line;
            EXPECT_NEAR(lower, expected[a].lower, 1e-10) << line;
            EXPECT_NEAR(upper, expected[a].upper, 1e-10) << line;
        }
    }
}

TEST(PrintWeights, ErrorsEndWithOneLineAndTheirStatus) {
    testsupport::TempTree tmp;
    // The goal's position line holds letters, which gives runtime error 106. The second file has
    // no HIERARCHY line, and the third has a hierarchy without a top goal, which counts as success
    // with nothing printed.
    tmp.File("BAD.TAV", "HIERARCHY\r\nm\r\nGOAL\r\nG\r\nx y\r\n");
    tmp.File("NONE.TAV", "WEIGHTS\r\n");
    tmp.File("EMPTY.TAV", "HIERARCHY\r\nNo top goal\r\nALTERNATIVES\r\nA\r\n1 1\r\nEND\r\nEND\r\n");
    const std::string missing = (tmp / "MISSING.TAV").string();
    const std::string bad = (tmp / "BAD.TAV").string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--print-weights", missing}, 1, "File \"" + missing + "\" not found.\n"},
        {{"--print-weights", (tmp / "NONE.TAV").string()},
         1,
         "File \"" + (tmp / "NONE.TAV").string() + "\" holds no hierarchy.\n"},
        {{"--print-weights", bad},
         106,
         "Runtime error 106 (invalid numeric format) in file " + bad + "\n"},
        {{"--print-weights", (tmp / "EMPTY.TAV").string()}, 0, ""},
        // The usage text, which begins with this line.
        {{"--print-weights"}, 2, "usage: volink [options] [file [rate pausedrate param ...]]\n"},
        {{"--print-weights", "A.TAV", "B.TAV"},
         2,
         "usage: volink [options] [file [rate pausedrate param ...]]\n"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunVolink(c.args);
        EXPECT_EQ(run.status, c.status) << c.err;
        if (c.status == 2) {
            // The usage text goes on after its first line, so just that beginning is compared; the
            // other messages must match whole.
            EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        } else {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(run.out, "");
    }
}

TEST(PrintWeights, AFailingStandardOutputIsADiskWriteError) {
    dos::FileSystem fs;
    std::ostringstream out, err;
    // The stream has failed before the first write and the model itself is good, so the error can
    // come from the output alone.
    out.setstate(std::ios::badbit);
    try {
        PrintWeights(fs, kCar, out, err);
        FAIL() << "no error";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kDiskWriteError);
    }
}

}  // namespace
}  // namespace model
