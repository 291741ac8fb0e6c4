// "doscmd /C copy NAME DIR", the installer's copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "doscmd/command_processor.h"
#include "recording_runner.h"
#include "support/temp_tree.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;
using testsupport::Slurp;
using Words = std::vector<std::string>;

// Runs the copy command against a temporary tree mapped as drive C, so C:\SRC names the tree's src
// directory. The tests compare return codes, the collected out and err text and the files on disk.
// Members are initialised in declaration order, so tree must stay first and processor, built from
// the others, last.
class DosCopy : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    fs::path src = tree.Dir("src");
    fs::path inst = tree.Dir("inst");
    testing::RecordingRunner runner;
    std::ostringstream out, err;
    dos::FileSystem files{dos::DriveMap{{{'C', tree.Root()}}}};
    CommandProcessor processor{files, runner, {}, out, err};
};

TEST_F(DosCopy, CopiesUnderTheFilesOwnNameKeepingItsPermissions) {
    fs::path prog = tree.File("src/Volink", "program bytes");
    // The owner's execute bit is the one checked below; a new file given only the bytes would
    // normally lack it.
    fs::permissions(prog, fs::perms::owner_all | fs::perms::group_read);
    // Both forms: the words as separate arguments, and one argument holding them all.
    EXPECT_EQ(processor.RunCommand({"copy", "C:\\SRC\\VOLINK", "C:\\INST"}), 0) << err.str();
    EXPECT_EQ(Slurp(inst / "Volink"), "program bytes");
    EXPECT_EQ(fs::status(inst / "Volink").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    // The target now exists from the first copy, so this one must replace it, with a trailing
    // backslash on the directory.
    EXPECT_EQ(processor.RunCommand({"COPY C:\\src\\volink C:\\inst\\"}), 0) << err.str();
    EXPECT_EQ(out.str(), "        1 file(s) copied\n        1 file(s) copied\n");
    EXPECT_EQ(tree.Entries("inst"), (Words{"Volink"}));
    EXPECT_EQ(err.str(), "");
}

TEST_F(DosCopy, ReplacesAFileOfAnyCaseOnlyWithTheWholeCopy) {
    tree.File("src/TAVGROUP.INI", "new\r\n");
    tree.File("inst/tavgroup.ini", "old\r\n");
    EXPECT_EQ(processor.Copy("C:\\SRC\\TAVGROUP.INI", "C:\\INST"), 0);
    // One entry under the old lower-case name: a case-sensitive host would otherwise hold both
    // spellings.
    EXPECT_EQ(tree.Entries("inst"), (Words{"tavgroup.ini"}));
    EXPECT_EQ(Slurp(inst / "tavgroup.ini"), "new\r\n");
}

TEST_F(DosCopy, RefusesAMissingSourceOrDirectoryAndAnythingButCopy) {
    tree.File("src/A.TXT", "a");
    EXPECT_EQ(processor.Copy("C:\\SRC\\NONE.TXT", "C:\\INST"), 1);
    EXPECT_NE(err.str().find("File not found - C:\\SRC\\NONE.TXT"), std::string::npos);
    EXPECT_EQ(processor.Copy("C:\\SRC", "C:\\INST"), 1);  // a directory is no file
    EXPECT_EQ(processor.Copy("C:\\SRC\\A.TXT", "C:\\NOWHERE"), 1);
    EXPECT_NE(err.str().find("C:\\NOWHERE"), std::string::npos) << err.str();
    // Opening the target for writing first would empty the source, hence the content check that
    // follows.
    EXPECT_EQ(processor.Copy("C:\\SRC\\A.TXT", "C:\\SRC"), 1);  // onto itself
    EXPECT_EQ(Slurp(src / "A.TXT"), "a");
    // In turn: no words, another command, a missing directory, and one argument too many.
    for (const Words& words : {Words{}, Words{"del", "C:\\SRC\\A.TXT"}, Words{"copy", "A.TXT"},
                               Words{"copy", "C:\\SRC\\A.TXT", "C:\\INST", "/Y"}}) {
        EXPECT_EQ(processor.RunCommand(words), 1);
    }
    EXPECT_EQ(tree.Entries("inst"), Words{});
    EXPECT_EQ(fs::exists(src / "A.TXT"), true);
    EXPECT_EQ(runner.calls.size(), 0u);
}

}  // namespace
}  // namespace doscmd
