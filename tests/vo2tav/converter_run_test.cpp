// End-to-end runs of the built program in a temporary directory.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "member_text.h"
#include "vo2tav/converter.h"

namespace vo2tav {
namespace {

namespace fs = std::filesystem;
using testing::Goal;
using testing::Leaf;
using testing::Member;
using testing::ThreeLeaves;

// Starts the built programs as child processes and checks what a user would see: exit code,
// standard output, standard error and the files left behind. A test first writes its member and
// list files into a temporary directory of its own, then calls Vo2tav, which hands over to Run.
// Run forks, sends both streams to files, waits for the child and returns everything as a
// RunResult. The directory lives from SetUp to TearDown, so files carry over between the runs of
// one test but not between tests.
struct RunResult {
    std::string out;
    std::string err;
    int exitCode = -1;
};

// Binary mode keeps the CR LF pairs that the tests compare. A file that can't be opened gives an
// empty string, the same as an empty file.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConverterRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vo2tav_run_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // program is started. A name may contain a subdirectory, which has to exist already.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) { return ReadAll(dir_ / name); }

    // Runs build/bin/vo2tav in the directory with the arguments; stdout and stderr apart.
    RunResult Vo2tav(const std::vector<std::string>& args) { return Run("vo2tav", args); }

    RunResult Run(const std::string& name, const std::vector<std::string>& args) {
        // Both paths start with the absolute dir_, so they mean the same file in the child after
        // its chdir and in the parent, which stays where it was.
        const fs::path out = dir_ / ".out", err = dir_ / ".err";
        const std::string program = std::string(VOLINK_BIN_DIR) + "/" + name;
        const pid_t pid = fork();
        if (pid == 0) {
            // The child leaves through _exit so that it doesn't run the test program's exit
            // handlers or flush its copied buffers. The codes 120, 121 and 122 tell which step
            // failed: the directory, the redirection or the start of the program.
            if (chdir(dir_.c_str()) != 0) _exit(120);
            alarm(60);  // a run that would go on for hours fails the test instead
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(121);
            // The pointers refer to strings owned by program and args, which live until execv
            // replaces the process. execv needs the null pointer at the end and returns only if it
            // fails.
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(122);
        }
        int status = 0;
        // The output files may be read only after this wait, when the child can no longer write to
        // them.
        waitpid(pid, &status, 0);
        RunResult run;
        // A child ended by a signal reports 128 plus the signal's number. The alarm set above
        // stays armed across execv, so a run that takes too long gives 128 + 14 = 142.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    fs::path dir_;
};

// Members whose only pair is judged 2 (A) and 3 (B), and with -E a third element's chain.
const std::string kA = ThreeLeaves("2 4 3");
// Differs from kA only in the code for the pair (1,2). Merged, that pair ranges from 2 to 3, while
// (1,3) stays at 4 and (2,3) at 3.
const std::string kB = ThreeLeaves("3 4 3");

TEST_F(ConverterRun, NoArgumentsGiveTheUsageText) {
    const RunResult run = Vo2tav({});
    EXPECT_EQ(run.exitCode, kUsageExitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, UsageText());
    // Comparing with UsageText() alone would accept whatever that function returns, so both ends
    // of the text are spelled out here.
    const std::string head = "vo2tav: convert VORAN 3+ models to tavin format\r\n\r\nusage: ";
    const std::string tail = "example:\r\n   'vo2tav -E tav a.mod b.mod c.mod >d.mod\r\n\r\n";
    EXPECT_EQ(run.err.substr(0, head.size()), head);
    // The sizes are unsigned: for a text shorter than the tail, the subtraction below would wrap
    // round.
    ASSERT_GE(run.err.size(), tail.size());
    EXPECT_EQ(run.err.substr(run.err.size() - tail.size()), tail);
}

TEST_F(ConverterRun, OptionFailures) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
        int exitCode;
    };
    // The second case shows that -e and a lone - are accepted, since the run gets as far as
    // missing the names. In -Ex the E is taken and the x refused, so letters after one dash are
    // read one by one.
    const Case cases[] = {
        {{"-E"}, "vo2tav: no model files given\r\n", 2},
        {{"-e", "-"}, "vo2tav: no model files given\r\n", 2},
        {{"-x", "a.mod"}, "vo2tav: unknown option x\r\n", 1},
        {{"-Ex", "a.mod"}, "vo2tav: unknown option x\r\n", 1},
        {{"-rno/such/dir/log", "a.mod"}, "vo2tav: cannot open report file\r\n", 1},
    };
    Write("a.mod", kA);
    for (const Case& c : cases) {
        const RunResult run = Vo2tav(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0];
        EXPECT_EQ(run.err, c.err) << c.args[0];
        EXPECT_EQ(run.out, "") << c.args[0];
    }
}

TEST_F(ConverterRun, ReportFileNamedBeforeAWrongOptionGetsTheMessage) {
    // Options take effect in order: the log is already open when -q is refused, so the message
    // goes there as well as to standard error.
    const RunResult run = Vo2tav({"-rlog", "-q", "a.mod"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vo2tav: unknown option q\r\n");
    EXPECT_EQ(Read("log"), "vo2tav: unknown option q\r\n");
}

TEST_F(ConverterRun, ReportFileNameIsCutTo80Characters) {
    Write("a.mod", ThreeLeaves("2 2 2"));
    // Five characters over the limit, yet short enough for common file systems to accept, so the
    // uncut name could have been created. That is why its absence is checked too.
    const std::string name(85, 'r');
    const RunResult run = Vo2tav({"-r" + name, "a.mod"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Read(name.substr(0, 80)), "file a.mod\r\n");
    EXPECT_FALSE(fs::exists(dir_ / name));
}

TEST_F(ConverterRun, CombinedOptionsWidenAndReport) {
    Write("A.MOD", kA);
    Write("b.mod", kB);
    const RunResult plain = Vo2tav({"a.mod", "b.mod"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err, "file A.MOD\r\nfile b.mod\r\n");  // the name as it stands on disk
    EXPECT_NE(plain.out.find("1  4.0000000000E+00 3\r\n"), std::string::npos);

    // In -Erlog the r takes the rest of the argument as its file name, so it has to come last
    // among combined letters.
    const RunResult extended = Vo2tav({"-Erlog", "a.mod", "b.mod"});
    ASSERT_EQ(extended.exitCode, 0) << extended.err;
    EXPECT_EQ(extended.err, "");
    EXPECT_EQ(Read("log"), "file A.MOD\r\nfile b.mod\r\n");
    EXPECT_NE(extended.out.find("1  9.0000000000E+00 3\r\n"), std::string::npos);  // 3 * 3
    // The widened bound must replace the old one, not stand beside it: the chain through the
    // second element allows 3 * 3 = 9, more than the 4 both members state.
    EXPECT_EQ(extended.out.find("1  4.0000000000E+00 3\r\n"), std::string::npos);

    // An option after the first name is a name; it matches nothing and is skipped.
    const RunResult late = Vo2tav({"a.mod", "-E", "b.mod"});
    EXPECT_EQ(late.exitCode, 0);
    EXPECT_EQ(late.out, plain.out);
}

TEST_F(ConverterRun, NamesThatMatchNothingAreSkipped) {
    Write("a.mod", kA);
    const RunResult alone = Vo2tav({"a.mod"});
    const RunResult skipped = Vo2tav({"a.mod", "nothere.mod"});
    EXPECT_EQ(skipped.exitCode, 0);
    EXPECT_EQ(skipped.out, alone.out);
    EXPECT_EQ(skipped.err, "file a.mod\r\n");
    // The 40 characters are 11 + 12 + 9 + 3 for the first four lines with their line ends, plus
    // the first five letters of the next keyword.
    EXPECT_EQ(alone.out.substr(0, 40), "HIERARCHY\r\nvo2tav.tav\r\nTOPGOAL\r\nG\r\nALTER");

    const RunResult none = Vo2tav({"nothere.mod", "*.xyz"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
}

TEST_F(ConverterRun, WildcardsMatchInNameOrderWithoutRegardToCase) {
    // b.MOD is created first, so the order of creation would give the wrong sequence. If the
    // pattern took in c.txt, the run would fail because that is no model file.
    Write("b.MOD", ThreeLeaves("3 3 3"));
    Write("A.mod", ThreeLeaves("2 2 2"));
    Write("c.txt", "not a model");
    const RunResult run = Vo2tav({"*.mod"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "file A.mod\r\nfile b.MOD\r\n");

    // A directory given with the name is put in front of the found name when it is opened.
    fs::create_directory(dir_ / "Sub");
    Write("Sub/X.MOD", ThreeLeaves("2 2 2"));
    const RunResult sub = Vo2tav({"sub\\*.mod"});
    EXPECT_EQ(sub.exitCode, 0) << sub.err;
    // The directory is reported as it was typed, but the file name as it stands on disk.
    EXPECT_EQ(sub.err, "file sub\\X.MOD\r\n");
    EXPECT_EQ(sub.out, Vo2tav({"A.mod"}).out);
}

TEST_F(ConverterRun, ListFiles) {
    Write("a.mod", kA);
    Write("b.mod", kB);
    const RunResult direct = Vo2tav({"a.mod", "b.mod"});
    ASSERT_EQ(direct.exitCode, 0);

    Write("blank.lst", "\r\na.mod\r\n\r\n\r\nb.mod\r\n\r\n");
    const RunResult blank = Vo2tav({"@blank.lst"});
    EXPECT_EQ(blank.exitCode, 0);
    EXPECT_EQ(blank.out, direct.out);
    EXPECT_EQ(blank.err, "file a.mod\r\nfile b.mod\r\n");

    // These lists end their lines with LF alone, unlike the CR LF of the one above. A member name
    // that matches nothing is skipped inside a list just as on the command line.
    Write("inner.lst", "b.mod\n");
    Write("outer.lst", "a.mod\n@inner.lst\nnothere.mod\n");
    const RunResult nested = Vo2tav({"@outer.lst"});
    EXPECT_EQ(nested.exitCode, 0);
    EXPECT_EQ(nested.out, direct.out);

    Write("empty.lst", "");
    const RunResult empty = Vo2tav({"@empty.lst"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "");

    // Unlike a member, a list that isn't found ends the run. Standard output stays empty although
    // a.mod was read first, because writing starts only after all names have been dealt with.
    const RunResult missing = Vo2tav({"-rlog", "a.mod", "@none.lst"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vo2tav: cannot open file none.lst\r\n");
    EXPECT_EQ(Read("log"), "file a.mod\r\nvo2tav: cannot open file none.lst\r\n");
}

TEST_F(ConverterRun, ListFileNamingItselfStops) {
    Write("a.mod", kA);
    Write("self.lst", "a.mod\r\n@self.lst\r\n");
    const RunResult self = Vo2tav({"@self.lst"});
    EXPECT_EQ(self.exitCode, 1);
    EXPECT_EQ(self.err, "file a.mod\r\nvo2tav: list file self.lst names itself\r\n");
    EXPECT_EQ(self.out, "");

    Write("one.lst", "@two.lst\r\n");
    // The inner list names the outer one in capitals, so the cycle must be noticed without regard
    // to case. The message keeps the spelling used in the list.
    Write("two.lst", "a.mod\r\n@ONE.LST\r\n");
    const RunResult cycle = Vo2tav({"@one.lst"});
    EXPECT_EQ(cycle.exitCode, 1);
    EXPECT_EQ(cycle.err, "file a.mod\r\nvo2tav: list file ONE.LST names itself\r\n");

    // Naming the same list twice side by side is no cycle.
    Write("b.lst", "a.mod\r\n");
    Write("twice.lst", "@b.lst\r\n@b.lst\r\n");
    const RunResult twice = Vo2tav({"@twice.lst"});
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
}

TEST_F(ConverterRun, ListsThatMultiplyTheWorkAreRefused) {
    // Five lists under 1 KB, each naming the next (the last a member) a hundred times: 10^10
    // merges if followed.
    Write("a.mod", kA);
    std::string last;
    for (int k = 0; k < 100; ++k)
        last += "a.mod\r\n";
    Write("L4.LST", last);
    for (int k = 0; k < 4; ++k) {
        std::string text;
        for (int t = 0; t < 100; ++t)
            text += "@L" + std::to_string(k + 1) + ".LST\r\n";
        Write("L" + std::to_string(k) + ".LST", text);
        // A line such as @L1.LST with its line end has 9 characters, so a hundred of them make
        // 900.
        ASSERT_LT(text.size(), 1024u);
    }
    const RunResult run = Vo2tav({"-rlog", "@L0.LST"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    const std::string message = "vo2tav: more than 10000 names to look up\r\n";
    EXPECT_EQ(run.err, message);
    const std::string log = Read("log");
    ASSERT_GT(log.size(), message.size());
    EXPECT_EQ(log.substr(log.size() - message.size()), message);
    // Every member read has its line, and no more than the limit were read.
    const auto files = std::count(log.begin(), log.end(), '\n') - 1;
    // The line taken off above is the closing message. The lower limit shows that the run really
    // worked up to the count and did not stop at the first nested list.
    EXPECT_GT(files, 9000);
    EXPECT_LE(files, 10000);
}

TEST_F(ConverterRun, AHugeSparseListFileIsReadOnlyWhereItsNamesCanBe) {
    // 64 GiB on paper and nothing on disk: reserved or read whole, it stopped the run.
    Write("a.mod", kA);
    Write("big.lst", "a.mod\r\n");
    // The 64 needs a wide type: shifted by 30 as a 32-bit int it would overflow. The bytes added
    // by the resize read as NUL.
    fs::resize_file(dir_ / "big.lst", std::uintmax_t{64} << 30);
    const RunResult run = Vo2tav({"@big.lst"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "file a.mod\r\n");  // the NUL bytes after it name nothing
    EXPECT_EQ(run.out, Vo2tav({"a.mod"}).out);
}

TEST_F(ConverterRun, BoundsAtTheEndsOfTheFloatRangeTakeEffectOrAreCounted) {
    // Scale values from code 9 down to code 1: w_A <= 1.4e-45 w_B (the smallest float),
    // w_A <= 3e38 w_C, w_B = 2 w_C. volink used to drop the bound below 1e-6, leaving A
    // at [0, 1].
    Write("t.mod", ThreeLeaves("1 2 3", "cmpscale( 9 8 7 6 5 4 2 3e38 1e-45 )"));
    const RunResult run = Vo2tav({"-rlog", "t.mod"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The file line alone means that no bound was counted as dropped, not even the smallest float.
    EXPECT_EQ(Read("log"), "file t.mod\r\n");
    EXPECT_NE(run.out.find("1  1.4012984643E-45 2\r\n"), std::string::npos) << run.out;
    Write("t.tav", run.out);
    const RunResult weights = Run("volink", {"--print-weights", "t.tav"});
    ASSERT_EQ(weights.exitCode, 0) << weights.err;
    const std::string a = weights.out.substr(0, weights.out.find("\r\n"));
    ASSERT_EQ(a.substr(0, 2), "A\t");
    // The upper weight is the field after the last tab. It is compared as a quotient near 1, since
    // with an absolute tolerance a weight of 0 would pass for one of about 9.3e-46.
    const double upper = std::stod(a.substr(a.rfind('\t') + 1));
    // 1.4e-45 w_B with w_B = 2/3: the reverse bound on w_C, 3.3e-39 w_A, conflicts and stays out.
    EXPECT_NEAR(upper / (1.4012984643e-45 * 2 / 3), 1, 1e-9) << weights.out;

    // Scale values of 0 and -2 give ratios that bound nothing: the report counts them.
    Write("n.mod", ThreeLeaves("1 -1 2", "cmpscale( 9 8 7 6 5 4 3 0 -2 )"));
    const RunResult counted = Vo2tav({"-rlog", "n.mod"});
    // Codes 1 and -1 use the scale value -2 and give two negative ratios each. Code 2 has the
    // value 0 and gives one more, as its reverse is unbounded: 2 + 2 + 1 = 5.
    EXPECT_EQ(counted.exitCode, 0);
    EXPECT_EQ(counted.err, "");
    EXPECT_EQ(Read("log"), "file n.mod\r\nvo2tav: 5 ratio bounds of 0 or below dropped\r\n");
}

TEST_F(ConverterRun, ReadingFailuresNameTheElementTwice) {
    Write("a.mod", kA);
    // The stray word after the connections is what breaks the syntax; by then the element's name
    // is known and can go into the message.
    Write("bad.mod", Member("[ \"Goal\" @0,0 \"d\" use: pairwise conn( @1,0 ) oops ]"));
    const RunResult first = Vo2tav({"bad.mod"});
    EXPECT_EQ(first.exitCode, 3);
    EXPECT_EQ(first.err, "file bad.mod\r\nvo2tav: syntax error in Goal Goal");  // no line end
    EXPECT_EQ(first.out, "");

    // Before any element: a blank and the empty name end the message.
    Write("early.mod", "VORAN 3+ Model \"m\" [");
    EXPECT_EQ(Vo2tav({"early.mod"}).err, "file early.mod\r\nvo2tav: syntax error in  ");

    // A later member: the message goes to the report file and to standard error.
    Write("later.mod", Member(Goal("G", "@0,0", "@1,0 @1,1 @1,2", "2 4 3") + Leaf("X", "@1,0")));
    const RunResult later = Vo2tav({"-rlog", "a.mod", "later.mod"});
    EXPECT_EQ(later.exitCode, 3);
    // With a report file, the file lines go only there, so standard error holds nothing but the
    // failure.
    EXPECT_EQ(later.err, "vo2tav: Non-matching element name X");
    EXPECT_EQ(Read("log"), "file a.mod\r\nfile later.mod\r\nvo2tav: Non-matching element name X");
}

TEST_F(ConverterRun, FilesThatAreNoModelFilesFailClearly) {
    Write("notes.mod", "Shopping list\r\n");
    Write("old.mod", "VORAN 2.0 Model \"m\" ( )");
    for (const char* name : {"notes.mod", "old.mod"}) {
        const RunResult run = Vo2tav({name});
        EXPECT_EQ(run.exitCode, 3) << name;
        EXPECT_EQ(run.err, std::string("file ") + name + "\r\nvo2tav: " + name +
                               " is not a VORAN model file\r\n");
    }
    Write("v2.mod", "VORAN 2+ Model \"m\" ( )");
    // 2+ gets past the check that refuses 2.0 above and fails at the version number instead, so
    // the two need different messages.
    EXPECT_EQ(Vo2tav({"v2.mod"}).err,
              "file v2.mod\r\nvo2tav: Unrecognized model version number '2+' ");
}

TEST_F(ConverterRun, WriterFailureKeepsTheLinesWritten) {
    // G has no "use: pairwise", which reading accepts. Only the writer objects, once it reaches
    // the judgments of that goal, so the alternatives and the goal's first lines are already out.
    Write("u.mod", Member("[ \"G\" @0,0 \"d\" conn( @1,0 ) ]" + Leaf("A", "@1,0")));
    const RunResult run = Vo2tav({"-rlog", "u.mod"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "HIERARCHY\r\nvo2tav.tav\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n210 130\r\nEND\r\n"
              "GOAL\r\nG\r\n90 130\r\n");
    // This message comes without the program's name in front, unlike the reading failures.
    EXPECT_EQ(run.err, "Non-pairwise weighting mode in element G\r\n");
    EXPECT_EQ(Read("log"), "file u.mod\r\nNon-pairwise weighting mode in element G\r\n");
}

TEST_F(ConverterRun, ExampleGroupGivesTheStoredModel) {
    // The files are copied because the run looks for the list's members in its working directory
    // and leaves its log there, which must not end up among the examples.
    for (const char* name : {"ANNA.MOD", "BEN.MOD", "CLARA.MOD", "CARS.GRP"})
        fs::copy_file(fs::path(VOLINK_EXAMPLES) / "group" / name, dir_ / name);
    const RunResult run = Vo2tav({"-rTAVGROUP.LOG", "@CARS.GRP"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ReadAll(fs::path(VOLINK_TEST_DATA) / "vo2tav" / "cars.tav"));
    EXPECT_EQ(Read("TAVGROUP.LOG"), "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
}

}  // namespace
}  // namespace vo2tav
