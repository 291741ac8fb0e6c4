/*
 * Builds small host trees and runs FileSystem over them to check which drive is current, how each
 * drive remembers its directory, and how directories and files are made, found and removed. The
 * host's working directory is state shared by the whole process: it decides the drive a new
 * FileSystem starts on, and later follows the current drive. The tests therefore call chdir before
 * they construct a FileSystem. Names go in with any case, and the directories reported back are
 * spelled as on the host.
 */
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

using testsupport::TempTree;
namespace fs = std::filesystem;

// Two roots can hold the same directory. From c/home/Ann/volink both C at c and D at c/home/Ann
// match; D is deeper and wins, which leaves only volink after the root.
TEST(CurrentDrive, IsTheLongestMappingThatHoldsTheHostDirectory) {
    TempTree t;
    t.Dir("c/GROUPS");
    t.Dir("c/home/Ann/volink");
    // The link gives a drive root whose text differs from the host directory's path, so a plain
    // comparison of the two strings would not find the match.
    fs::create_directory_symlink(t / "c/home/Ann", t / "annlink");
    struct Case {
        std::string cwd;  // host directory at construction, in the tree
        DriveMap map;
        char drive;
        // Left empty when the expected text depends on where the temporary tree lies; the loop
        // below then builds it.
        std::string dir;
    } cases[] = {
        {"c/home/Ann/volink", {{{'C', t / "c"}, {'D', t / "c/home/Ann"}}}, 'D', "D:\\volink"},
        {"c/home/Ann", {{{'C', t / "c"}, {'D', t / "c/home/Ann"}}}, 'D', "D:\\"},
        {"c/GROUPS", {{{'C', t / "c"}, {'D', t / "c/home/Ann"}}}, 'C', "C:\\GROUPS"},
        {"", {{{'C', t / "c"}, {'D', t / "c/home/Ann"}}}, 'C', "C:\\"},  // outside every drive
        {"", {{{'E', t / "c"}, {'D', t / "c/home"}}}, 'D', "D:\\"},      // no C: the first letter
        {"c/home/Ann/volink", {{{'C', t / "c"}, {'D', t / "annlink"}}}, 'D', "D:\\volink"},
        {"c/home/Ann", {{{'C', "/"}}}, 'C', ""},  // the whole host path
    };
    for (auto& c : cases) {
        ASSERT_EQ(chdir((t / c.cwd).c_str()), 0);
        // The variable hides the namespace alias of the same name, but fs::canonical below still
        // compiles, since a name before :: is looked up among namespaces and types only.
        FileSystem fs(c.map);
        EXPECT_EQ(fs.CurrentDrive(), c.drive) << c.cwd;
        std::string expected = c.dir;
        if (expected.empty()) {
            expected = "C:";
            // Iterating an absolute path gives "/" as its first part, which is skipped: /tmp/x has
            // the parts "/", "tmp" and "x" and becomes C:\tmp\x.
            for (auto& part : fs::canonical(t / c.cwd)) {
                if (part != "/") expected += "\\" + part.string();
            }
        }
        EXPECT_EQ(fs.CurrentDirectory(), expected) << c.cwd;
    }
}

// DATA is a file and data a directory, so the tree needs a host file system that tells upper from
// lower case.
class Directories : public ::testing::Test {
  protected:
    Directories() {
        t.Dir("c/GROUPS/G1");
        t.Dir("c/home/Ann");
        t.File("c/file.txt");
        t.File("c/DATA");
        t.Dir("c/data");
        t.Dir("d/Sub/deeper");
        t.File("d/Sub/model.tav", "x");
        // The tree's root is in neither drive, so a FileSystem built after this starts at C:\.
        chdir(t.Root().c_str());
    }
    DriveMap Map() const { return DriveMap{{{'C', t / "c"}, {'D', t / "d"}}}; }
    TempTree t;
};

TEST_F(Directories, EachDriveKeepsItsOwnDirectoryAndTheHostFollowsTheCurrentOne) {
    FileSystem fs(Map());
    EXPECT_EQ(fs.CurrentDirectory(), "C:\\");

    // Another drive: only its remembered directory changes.
    ASSERT_TRUE(fs.ChangeDirectory("D:\\SUB"));
    EXPECT_EQ(fs.CurrentDirectory(), "C:\\");
    // The drive letter may be lower case, and SUB comes back as Sub.
    EXPECT_EQ(fs.CurrentDirectoryOf('d'), "D:\\Sub");
    EXPECT_EQ(fs::current_path(), t.Root());
    EXPECT_EQ(fs.Resolve("D:MODEL.TAV"), t / "d/Sub/model.tav");

    ASSERT_TRUE(fs.ChangeDrive('d'));
    EXPECT_EQ(fs.CurrentDrive(), 'D');
    EXPECT_EQ(fs.CurrentDirectory(), "D:\\Sub");
    EXPECT_EQ(fs::current_path(), t / "d/Sub");
    EXPECT_EQ(fs.Resolve("model.tav"), t / "d/Sub/model.tav");

    ASSERT_TRUE(fs.ChangeDirectory("DEEPER"));
    EXPECT_EQ(fs.CurrentDirectory(), "D:\\Sub\\deeper");
    EXPECT_EQ(fs::current_path(), t / "d/Sub/deeper");
    ASSERT_TRUE(fs.ChangeDirectory("..\\.."));
    EXPECT_EQ(fs.CurrentDirectory(), "D:\\");
    ASSERT_TRUE(fs.ChangeDirectory(".."));  // never above the root
    EXPECT_EQ(fs.CurrentDirectory(), "D:\\");
    EXPECT_EQ(fs::current_path(), t / "d");

    // A relative name on the other drive starts from that drive's directory.
    ASSERT_TRUE(fs.ChangeDirectory("C:GROUPS"));
    // G1 exists under GROUPS and not in C's root, so this succeeds only if the step before was
    // remembered while D was current.
    ASSERT_TRUE(fs.ChangeDirectory("C:g1"));
    EXPECT_EQ(fs.CurrentDirectoryOf('C'), "C:\\GROUPS\\G1");
    ASSERT_TRUE(fs.ChangeDrive('C'));
    EXPECT_EQ(fs::current_path(), t / "c/GROUPS/G1");
}

TEST_F(Directories, FailedChangesLeaveEverythingAsItWas) {
    FileSystem fs(Map());
    ASSERT_TRUE(fs.ChangeDirectory("\\HOME\\ANN"));
    // In order: a missing directory, a file, an unmapped drive, an empty name, and a missing child
    // of an existing directory.
    for (const char* bad : {"\\NOPE", "C:\\FILE.TXT", "Q:\\", "", "C:\\HOME\\ANN\\X"})
        EXPECT_FALSE(fs.ChangeDirectory(bad)) << bad;
    EXPECT_FALSE(fs.ChangeDrive('Q'));
    EXPECT_EQ(fs.CurrentDirectory(), "C:\\home\\Ann");
    EXPECT_EQ(fs::current_path(), t / "c/home/Ann");
    // The text reported resolves back exactly.
    EXPECT_EQ(fs.Resolve(fs.CurrentDirectory()), t / "c/home/Ann");
}

TEST_F(Directories, ChangingToADriveWhoseDirectoryHasGoneFindsItsRoot) {
    FileSystem fs(Map());
    ASSERT_TRUE(fs.ChangeDirectory("D:\\SUB\\DEEPER"));
    // D is not the current drive yet, so the host is not inside the directory being removed and D
    // still remembers it. The change of drive then goes to the root, not to the parent Sub, which
    // still exists.
    fs::remove(t / "d/Sub/deeper");
    ASSERT_TRUE(fs.ChangeDrive('D'));
    EXPECT_EQ(fs.CurrentDirectory(), "D:\\");
    EXPECT_EQ(fs::current_path(), t / "d");
}

TEST_F(Directories, MakeExistsAndRemove) {
    FileSystem fs(Map());
    EXPECT_TRUE(fs.MakeDirectory("C:\\GROUPS\\NEW"));
    EXPECT_TRUE(fs::is_directory(t / "c/GROUPS/NEW"));
    EXPECT_FALSE(fs.MakeDirectory("C:\\groups\\new"));  // exists in another case
    EXPECT_FALSE(fs.MakeDirectory("C:\\NOPE\\NEW"));    // one level only
    EXPECT_FALSE(fs.MakeDirectory("C:\\FILE.TXT"));
    EXPECT_FALSE(fs.MakeDirectory("C:\\"));
    EXPECT_FALSE(fs.MakeDirectory("C:\\GROUPS\\G*?"));  // no wildcards in a new name

    EXPECT_TRUE(fs.DirectoryExists("c:\\groups\\g1"));
    EXPECT_EQ(fs.ResolveDirectory("C:\\DATA"), t / "c/data");  // the directory, not the file
    EXPECT_EQ(fs.Resolve("C:\\DATA"), t / "c/DATA");
    EXPECT_FALSE(fs.DirectoryExists("C:\\FILE.TXT"));
    EXPECT_FALSE(fs.DirectoryExists("C:\\NOPE"));
    EXPECT_TRUE(fs.FileExists("C:\\File.Txt"));
    // The file DATA matches the name exactly, yet the change must pass over it and enter data.
    EXPECT_TRUE(fs.ChangeDirectory("C:\\DATA"));
    EXPECT_EQ(fs.CurrentDirectory(), "C:\\data");
    EXPECT_FALSE(fs.FileExists("C:\\GROUPS"));
    EXPECT_FALSE(fs.FileExists("C:\\NOPE.TXT"));

    // Only files may be removed this way; a directory is refused and stays in place.
    EXPECT_FALSE(fs.RemoveFile("C:\\GROUPS\\G1"));
    EXPECT_TRUE(fs::is_directory(t / "c/GROUPS/G1"));
    EXPECT_TRUE(fs.RemoveFile("C:\\FILE.TXT"));
    EXPECT_FALSE(fs::exists(t / "c/file.txt"));
    EXPECT_FALSE(fs.RemoveFile("C:\\FILE.TXT"));
}

}  // namespace
}  // namespace dos
