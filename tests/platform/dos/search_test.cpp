/*
 * Checks DOS file searching from the single name up to whole directories. WildcardMatch is tried
 * on a table and then against a slow reference matcher on random input, and DirectoryPart on its
 * own. The Search fixture then fills a tree with files, links, a pipe and a directory, and
 * FindFiles is compared with the exact list expected, order included. FindFiles returns bare names
 * without the directory, so a caller needs the pattern's directory part to open what was found.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

using testsupport::TempTree;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A name without a dot is also tried without the pattern's final ".*" or ".": READ*.* finds readme
// by way of READ*, while *.TXT does not find README. The last case makes a matcher that backtracks
// over every star take a vast number of steps.
TEST(WildcardMatch, StarQuestionMarkAndCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.MOD", "a.mod", true},
        {"*.MOD", "a.mo", false},
        {"*.MOD", "a.mod.bak", false},
        {"*.MOD", "x.y.MOD", true},
        {"?.MOD", "a.mod", true},
        {"?.MOD", "ab.mod", false},
        {"?.MOD", ".mod", false},
        {"A?C", "abc", true},
        {"A?C", "ac", false},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"*a", "aaa", true},
        {"**", "x", true},
        {"*", "anything.at.all", true},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"README.*", "readme", true},
        {"READ*.*", "readme", true},
        {"*.TXT", "README", false},
        {"G?.GRP", "G1.GRP", true},
        {"G?.GRP", "G10.GRP", false},
        {"M*L.TAV", "model.tav", true},
        {"*.", "README", true},
        {"*.", "a.mod", false},
        {"READ?E.", "readme", true},
        {"a.*", "a.", true},
        {"exact", "EXACT", true},
        {"exact", "exactly", false},
        {"a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The straightforward recursive reading of "*" and "?", for comparison on random cases.
bool ReferenceMatch(std::string_view p, std::string_view n) {
    if (p.empty()) return n.empty();
    // A star either stands for nothing and is dropped, or takes one character of the name and
    // stays. For "*b" and "ab" the star takes a, is then dropped, and b matches b.
    if (p[0] == '*')
        return ReferenceMatch(p.substr(1), n) || (!n.empty() && ReferenceMatch(p, n.substr(1)));
    // Anything but a star needs a character, so "A?C" fails on "ac"; this also guards the n[0]
    // below.
    if (n.empty()) return false;
    // toupper is undefined for negative values, which a plain char above 127 can have.
    bool same = p[0] == '?' || std::toupper(static_cast<unsigned char>(p[0])) ==
                                   std::toupper(static_cast<unsigned char>(n[0]));
    return same && ReferenceMatch(p.substr(1), n.substr(1));
}

TEST(WildcardMatch, AgreesWithTheRecursiveReadingOnRandomNamesWithDots) {
    // A fixed seed gives the same cases on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Few different characters, so that random patterns match often enough to test both results.
    // Names get a dot only from the extension added below.
    const std::string patternChars = "ab.*?A", nameChars = "abAB";
    auto pick = [&](const std::string& from, int maxLength) {
        std::string s(random() % (maxLength + 1), ' ');
        for (auto& c : s)
            c = from[random() % from.size()];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string pattern = pick(patternChars, 7);
        std::string name = pick(nameChars, 6);
        // The extension may be empty, which gives names ending in a dot; those contain a dot and
        // so get no second try.
        if (random() % 2) name += "." + pick(nameChars, 2);
        bool expected = ReferenceMatch(pattern, name);
        // DOS: a name without an extension also matches "X.*" and "X." as X.
        if (!expected && name.find('.') == std::string::npos) {
            // For "ab.*" and the name "AB" the plain reading fails for want of a dot; cutting two
            // characters leaves "ab", which matches.
            if (pattern.ends_with(".*"))
                expected = ReferenceMatch(pattern.substr(0, pattern.size() - 2), name);
            else if (pattern.ends_with('.'))
                expected = ReferenceMatch(pattern.substr(0, pattern.size() - 1), name);
        }
        ASSERT_EQ(WildcardMatch(pattern, name), expected) << pattern << " " << name;
    }
}

// The result runs through the last slash or backslash; without one it runs through the drive's
// colon, and without that it is empty.
TEST(DirectoryPart, KeepsTheDriveAndTheLastSeparator) {
    struct Case {
        const char* name;
        const char* directory;
    } cases[] = {
        {"D:..\\G\\*.MOD", "D:..\\G\\"},
        {"D:*.MOD", "D:"},
        {"*.MOD", ""},
        {"\\GROUPS\\A.MOD", "\\GROUPS\\"},
        {"a/b/c", "a/b/"},
        {"C:\\", "C:\\"},
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(DirectoryPart(c.name), c.directory) << c.name;
}

// Sets up drive D with two directories: g mixes files to be found with entries to be passed over,
// and ties holds three names that differ only in case, which needs a case-sensitive host.
class Search : public ::testing::Test {
  protected:
    Search() {
        for (const char* name :
             {"B.MOD", "a.mod", "C.Mod", "ab.mod", ".hidden.mod", "x.txt", "README"})
            t.File(std::string("d/g/") + name);
        t.Dir("d/g/sub.mod");
        // A link to an ordinary file counts as a file; the dangling link and the pipe after it do
        // not.
        fs::create_symlink("a.mod", t / "d/g/link.mod");
        fs::create_symlink("nothing", t / "d/g/dangling.mod");
        mkfifo((t / "d/g/pipe.mod").c_str(), 0600);
        t.File("d/ties/x.MOD");
        t.File("d/ties/X.mod");
        t.File("d/ties/x.mod");
        chdir(t.Root().c_str());
    }
    // The directory for drive C is not created, so searches there find nothing.
    FileSystem Fs() const { return FileSystem(DriveMap{{{'C', t / "c"}, {'D', t / "d"}}}); }
    TempTree t;
};

// Names are ordered without regard to case, and equal ones by bytes: X sorts before x, and then
// x.MOD before x.mod because M sorts before m.
TEST_F(Search, FindsOrdinaryVisibleFilesInCaseInsensitiveOrder) {
    FileSystem fs = Fs();
    struct Case {
        const char* pattern;
        Names found;
    } cases[] = {
        {"D:\\G\\*.MOD", {"a.mod", "ab.mod", "B.MOD", "C.Mod", "link.mod"}},
        {"d:/g/*.mod", {"a.mod", "ab.mod", "B.MOD", "C.Mod", "link.mod"}},
        {"D:\\G\\?.MOD", {"a.mod", "B.MOD", "C.Mod"}},
        {"D:\\G\\A*", {"a.mod", "ab.mod"}},
        {"D:\\G\\*.*", {"a.mod", "ab.mod", "B.MOD", "C.Mod", "link.mod", "README", "x.txt"}},
        {"D:\\G\\*", {"a.mod", "ab.mod", "B.MOD", "C.Mod", "link.mod", "README", "x.txt"}},
        {"D:\\G\\b.mod", {"B.MOD"}},  // no wildcard: that one file
        {"D:\\G\\.HIDDEN.MOD", {}},
        {"D:\\G\\.*", {}},
        {"D:\\G\\SUB.MOD", {}},
        {"D:\\G\\PIPE.MOD", {}},
        {"D:\\G\\DANGLING.MOD", {}},
        {"D:\\G\\*.GRP", {}},
        {"D:\\NOPE\\*.MOD", {}},
        {"Q:\\*.*", {}},
        {"D:\\G\\", {}},
        {"D:\\TIES\\*.MOD", {"X.mod", "x.MOD", "x.mod"}},  // equal names in byte order
    };
    for (auto& c : cases)
        EXPECT_EQ(fs.FindFiles(c.pattern), c.found) << c.pattern;
}

TEST_F(Search, NamesThatDosCannotSpellAreNotFound) {
    // Each would name another file, or none, when opened by the name found.
    t.File("d/n/b.mod", "the file below");
    t.File("d/n/n\\b.mod");
    t.File("d/n/x.mod.");
    t.File("d/n/d:b.mod");
    t.File("d/n/ok.mod");
    FileSystem fs = Fs();
    EXPECT_EQ(fs.FindFiles("D:\\N\\*"), (Names{"b.mod", "d:b.mod", "ok.mod"}));
    ASSERT_TRUE(fs.ChangeDirectory("D:\\N"));
    ASSERT_TRUE(fs.ChangeDrive('D'));
    // Without a directory in front, d:b.mod would mean b.mod on drive D, so the same file is now
    // left out.
    EXPECT_EQ(fs.FindFiles("*"), (Names{"b.mod", "ok.mod"}));
    for (const std::string& name : fs.FindFiles("*"))
        EXPECT_EQ(fs.Resolve(name), t / "d/n" / name);
}

TEST_F(Search, RelativePatternsStartFromTheDrivesDirectory) {
    FileSystem fs = Fs();
    // Sets the directory of D without making D the current drive.
    ASSERT_TRUE(fs.ChangeDirectory("D:\\G"));
    EXPECT_EQ(fs.FindFiles("D:?.mod"), (Names{"a.mod", "B.MOD", "C.Mod"}));
    EXPECT_EQ(fs.FindFiles("D:..\\TIES\\X.*"), (Names{"X.mod", "x.MOD", "x.mod"}));
    EXPECT_EQ(fs.FindFiles("*.MOD"), Names{});  // the current drive is C
    ASSERT_TRUE(fs.ChangeDrive('D'));
    EXPECT_EQ(fs.FindFiles("?.MOD"), (Names{"a.mod", "B.MOD", "C.Mod"}));
    EXPECT_EQ(fs.FindFiles("readme"), Names{"README"});
}

}  // namespace
}  // namespace dos
