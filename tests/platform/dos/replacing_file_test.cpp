/*
 * Checks that ReplacingFile swaps in a whole new file or leaves the directory as it was. Text goes
 * to a hidden temporary beside the target, and Commit renames that over the target; destroying the
 * writer, opening it again or assigning to it discards the temporary. The tests therefore look at
 * the directory's entries as well as the file's content. Failures that need another user or a
 * file-size limit are provoked in a child process, whose exit status carries the result back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "support/in_child.h"

#include "support/temp_tree.h"

namespace dos {
namespace {

using testsupport::Entries;
using testsupport::Slurp;
using testsupport::TempTree;
namespace fs = std::filesystem;

// The mask drops the file type and leaves the permission bits with set-user-ID, set-group-ID and
// sticky.
mode_t Mode(const fs::path& p) {
    struct stat st;
    EXPECT_EQ(stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Maps drive D: to the directory "d" of a fresh tree. The umask is fixed at 022 so that modes do
// not depend on the caller's environment; it belongs to the whole process, so the destructor puts
// the old one back.
class Replacing : public ::testing::Test {
  protected:
    Replacing() : fs(DriveMap{{{'D', t / "d"}}}) {
        t.Dir("d");
        oldMask = umask(022);
    }
    ~Replacing() override { umask(oldMask); }
    // Must be declared before fs, whose initializer already uses its path.
    TempTree t;
    // Hides the namespace alias of the same name: in the tests a plain fs is this object, while
    // fs:: still means std::filesystem.
    FileSystem fs;
    mode_t oldMask;
};

TEST_F(Replacing, CommitWritesANewFileWithCrLfLines) {
    {
        ReplacingFile out;
        ASSERT_TRUE(out.Open(fs, "D:\\NEW.TAV"));
        out.Write("head ");
        out.WriteLine("one");
        out.WriteLine("");
        out.Commit();
        EXPECT_FALSE(out.IsOpen());
        EXPECT_THROW(out.Write("late"), IoError);
    }
    // Write adds nothing to its text, so "head " and "one" share a line; the empty WriteLine gives
    // the second CR LF.
    EXPECT_EQ(Slurp(t / "d/NEW.TAV"), "head one\r\n\r\n");
    EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"NEW.TAV"});
    // The usual 0666 less the umask: 0666 & ~022 = 0644.
    EXPECT_EQ(Mode(t / "d/NEW.TAV"), 0644u);
}

TEST_F(Replacing, ReplacesTheFileOfAnyCaseAndKeepsItsMode) {
    t.File("d/Model.tav", "old");
    chmod((t / "d/Model.tav").c_str(), 0600);
    ReplacingFile out;
    ASSERT_TRUE(out.Open(fs, "d:\\MODEL.TAV"));
    std::string big(200000, 'x');  // more than one buffer
    out.Write(big);
    EXPECT_EQ(Slurp(t / "d/Model.tav"), "old");  // untouched until the commit
    out.Commit();
    // The entry keeps its spelling on the host, Model.tav, although it was opened as MODEL.TAV.
    EXPECT_EQ(Slurp(t / "d/Model.tav"), big);
    EXPECT_EQ(Mode(t / "d/Model.tav"), 0600u);
    EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"Model.tav"});
}

TEST_F(Replacing, AnUncommittedWriterLeavesTheOldFileAndNoTemporary) {
    t.File("d/KEEP.TXT", "old");
    {
        ReplacingFile out;
        ASSERT_TRUE(out.Open(fs, "D:\\KEEP.TXT"));
        out.Write(std::string(100000, 'y'));
        EXPECT_EQ(Entries(t / "d").size(), 2u);  // the target and a hidden temporary
        for (auto& name : Entries(t / "d"))
            EXPECT_TRUE(name == "KEEP.TXT" || name[0] == '.');
    }
    EXPECT_EQ(Slurp(t / "d/KEEP.TXT"), "old");
    EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"KEEP.TXT"});

    // Opening again discards the first attempt too.
    ReplacingFile out;
    ASSERT_TRUE(out.Open(fs, "D:\\KEEP.TXT"));
    out.Write("first");
    // The writer is still open on KEEP.TXT here; this Open drops "first" and its temporary without
    // touching that file.
    ASSERT_TRUE(out.Open(fs, "D:\\OTHER.TXT"));
    out.Write("second");
    out.Commit();
    EXPECT_EQ(Slurp(t / "d/KEEP.TXT"), "old");
    EXPECT_EQ(Slurp(t / "d/OTHER.TXT"), "second");
    EXPECT_EQ(Entries(t / "d"), (std::vector<std::string>{"KEEP.TXT", "OTHER.TXT"}));
}

TEST_F(Replacing, AMovedWriterCarriesTheFile) {
    t.File("d/A.TXT", "old a");
    ReplacingFile first;
    ASSERT_TRUE(first.Open(fs, "D:\\A.TXT"));
    first.Write("moved");
    ReplacingFile second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    ReplacingFile third;
    ASSERT_TRUE(third.Open(fs, "D:\\B.TXT"));
    third.Write("dropped");
    third = std::move(second);  // discards B.TXT's temporary
    third.Commit();
    // The target travels with the writer: third was opened on B.TXT but commits to A.TXT, and
    // B.TXT never comes into being.
    EXPECT_EQ(Slurp(t / "d/A.TXT"), "moved");
    EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"A.TXT"});
}

TEST_F(Replacing, OpenFailsWithoutTheDirectoryOrOnADirectory) {
    t.Dir("d/Sub");
    ReplacingFile out;
    EXPECT_FALSE(out.Open(fs, "D:\\NOPE\\X.TXT"));
    EXPECT_FALSE(out.Open(fs, "D:\\SUB"));
    EXPECT_FALSE(out.Open(fs, "D:\\SUB\\"));
    EXPECT_FALSE(out.Open(fs, "Q:\\X.TXT"));
    EXPECT_FALSE(out.Open(fs, "D:\\" + std::string(300, 'L')));  // longer than the host allows
    EXPECT_FALSE(out.Open(fs, "D:\\W*.TXT"));                    // DOS has no such name
    EXPECT_FALSE(out.Open(fs, "D:\\W?.TXT"));
    EXPECT_FALSE(out.IsOpen());
    try {
        out.Write("x");
        FAIL() << "writing to a writer that is not open";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), kFileNotOpen);
    }
    // None of the refused opens has left a temporary behind.
    EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"Sub"});
}

TEST_F(Replacing, OpenFailsWhereCreatingIsNotPermitted) {
    t.File("d/locked/OLD.TXT", "old");
    // The ordinary user must be able to pass through the parents; otherwise Open would fail for
    // that reason and prove nothing about the locked directory.
    for (const char* dir : {"", "d", "d/locked"})
        chmod((t / dir).c_str(), 0755);
    chmod((t / "d/locked").c_str(), 0555);
    // Permissions do not bind the superuser: check as an ordinary user in a child.
    const int status = testsupport::ExitStatusInChild([&] {
        if (!testsupport::BecomeOrdinaryUser()) return 2;
        ReplacingFile out;
        // Replacing OLD.TXT is refused as well, since the temporary needs a new entry in the
        // directory. Exit status 1 means that an open succeeded, 2 that the user could not be
        // changed.
        return out.Open(fs, "D:\\LOCKED\\X.TXT") || out.Open(fs, "D:\\LOCKED\\OLD.TXT") ? 1 : 0;
    });
    // Writable again before any check, so that the tree can be removed afterwards.
    chmod((t / "d/locked").c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Entries(t / "d/locked"), std::vector<std::string>{"OLD.TXT"});
}

// A write that fails on a full disk (here: the file-size limit) must throw a disk write
// error naming the file and leave the old file as it was, without a temporary beside it.
TEST_F(Replacing, AFailingWriteLeavesTheOldFileIntact) {
    std::string old = "the old model\r\n";
    t.File("d/MODEL.TAV", old);
    for (bool large : {false, true}) {  // fails in Commit's flush, or in a Write
        const int status = testsupport::ExitStatusInChild([&] {
            // The limit holds for the whole process, hence the child. Both sizes exceed 4096: 5000
            // bytes stay buffered until Commit, 1000000 do not.
            testsupport::LimitFileSize(4096);
            try {
                ReplacingFile out;
                if (!out.Open(fs, "D:\\model.tav")) return 2;
                out.Write(std::string(large ? 1000000 : 5000, 'n'));
                out.Commit();
                return 3;  // no error reported
            } catch (const IoError& e) {
                // The error carries the DOS name just as it was given to Open, not the host's
                // spelling MODEL.TAV.
                return e.Code() == kDiskWriteError && e.FileName() == "D:\\model.tav" ? 0 : 4;
            }
        });
        EXPECT_EQ(status, 0) << "large=" << large;
        EXPECT_EQ(Slurp(t / "d/MODEL.TAV"), old);
        EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"MODEL.TAV"});
    }
}

TEST_F(Replacing, AFailingRenameThrowsAndRemovesTheTemporary) {
    ReplacingFile out;
    ASSERT_TRUE(out.Open(fs, "D:\\T"));
    out.Write("text");
    // Done only after Open, which would refuse a name that is already a directory.
    t.File("d/T/inside", "keep");  // the target became a non-empty directory meanwhile
    try {
        out.Commit();
        FAIL() << "the rename cannot succeed";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), kDiskWriteError);
        EXPECT_EQ(e.FileName(), "D:\\T");
    }
    // The writer is still alive here, so Commit itself must have removed the temporary before
    // throwing, not the destructor.
    EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"T"});
    EXPECT_EQ(Slurp(t / "d/T/inside"), "keep");
}

}  // namespace
}  // namespace dos
