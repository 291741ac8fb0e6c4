// Symbolic and hard links in a shared directory: nothing the DOS layer writes lands outside
// the directory it means, and what is read for showing or writing back comes through the
// user's own links only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "platform/dos/process.h"
#include "platform/dos/text_reader.h"
#include "support/planted_link.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testsupport::Entries;
using testsupport::IsRegularFile;
using testsupport::ModeOf;
using testsupport::OutsideFile;
using testsupport::PlantLink;
using testsupport::Slurp;
using testsupport::TempTree;

constexpr const char* kNoOtherUser = "only the superuser can make a link another user owns";

class Links : public ::testing::Test {
  protected:
    Links() : outside(t, "outside/profile"), files(DriveMap{{{'D', t / "d"}}}) {
        t.Dir("d");
        t.Dir("outside/dir");
        oldMask = umask(022);
    }
    ~Links() override { umask(oldMask); }

    bool Replace(std::string_view name, const std::string& text) {
        ReplacingFile out;
        if (!out.Open(files, name)) return false;
        out.Write(text);
        out.Commit();
        return true;
    }

    TempTree t;
    OutsideFile outside;
    FileSystem files;
    mode_t oldMask;
};

// Whatever sits under the name, a write replaces that entry: the link (or the second name
// of a hard-linked file) goes, and the file it led to keeps its bytes, its mode and its name.
TEST_F(Links, AWriteReplacesTheEntryUnderTheNameAndNeverWhatItLeadsTo) {
    const fs::path target = t / "d/G2.GRP";
    struct Case {
        const char* name;
        std::function<void()> plant;
        mode_t mode;  // of the new file
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { PlantLink(outside.path, target); }, 0644},
        {"a relative link", [&] { PlantLink("../outside/profile", target); }, 0644},
        {"a link to a directory", [&] { PlantLink(t / "outside/dir", target); }, 0644},
        {"a dangling link", [&] { PlantLink(t / "outside/none", target); }, 0644},
        // The file under the name is the outside one: its bits, but not its content.
        {"a hard link", [&] { fs::create_hard_link(outside.path, target); }, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        ASSERT_TRUE(Replace("D:\\G2.GRP", "A.MOD\r\n"));
        EXPECT_TRUE(IsRegularFile(target));
        EXPECT_EQ(Slurp(target), "A.MOD\r\n");
        EXPECT_EQ(ModeOf(target), c.mode);
        EXPECT_TRUE(outside.Untouched());
        EXPECT_EQ(Entries(t / "outside/dir"), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(t / "outside/none"));
        EXPECT_EQ(Entries(t / "d"), std::vector<std::string>{"G2.GRP"}) << "no temporary left";
        fs::remove(target);
    }
}

// A directory on the way that is a planted link is refused for every write, so no file is
// made, replaced or removed where it leads; the user's own link to a directory is followed.
TEST_F(Links, APlantedLinkToADirectoryIsNoWayToWriteThere) {
    if (!PlantLink(t / "outside/dir", t / "d/SUB")) GTEST_SKIP() << kNoOtherUser;
    const fs::path keep = t.File("outside/dir/MOUSEPOS.POS", "keep");
    EXPECT_FALSE(Replace("D:\\SUB\\G1.GRP", "A.MOD\r\n"));
    EXPECT_FALSE(Replace("D:\\SUB\\MOUSEPOS.POS", "new"));
    EXPECT_FALSE(files.MakeDirectory("D:\\SUB\\NEW"));
    EXPECT_FALSE(files.RemoveFile("D:\\SUB\\MOUSEPOS.POS"));
    EXPECT_EQ(Entries(t / "outside/dir"), std::vector<std::string>{"MOUSEPOS.POS"});
    EXPECT_EQ(Slurp(keep), "keep");

    fs::create_directory_symlink(t / "outside/dir", t / "d/MINE");
    EXPECT_TRUE(Replace("D:\\MINE\\G1.GRP", "A.MOD\r\n"));
    EXPECT_EQ(Slurp(t / "outside/dir/G1.GRP"), "A.MOD\r\n");
    EXPECT_TRUE(files.RemoveFile("D:\\MINE\\G1.GRP"));
}

// Files that are shown or written back are read through the user's own links only; model
// files are read through any link, as a member may keep his model elsewhere.
TEST_F(Links, ShownFilesComeThroughOwnLinksOnlyModelsThroughAny) {
    t.File("outside/dir/G1.GRP", "A.MOD\r\n");
    const bool planted =
        PlantLink(outside.path, t / "d/PLANTED.GRP") && PlantLink(t / "outside/dir", t / "d/PSUB");
    if (!planted) GTEST_SKIP() << kNoOtherUser;
    fs::create_symlink(outside.path, t / "d/OWN.GRP");
    fs::create_directory_symlink(t / "outside/dir", t / "d/OSUB");
    // Own links that lead round in a circle end the lookup instead of looping.
    fs::create_symlink("LOOP2", t / "d/LOOP1");
    fs::create_symlink("LOOP1", t / "d/LOOP2");
    const struct {
        const char* name;
        bool ownOnly, any;
    } cases[] = {
        {"D:\\PLANTED.GRP", false, true}, {"D:\\PSUB\\G1.GRP", false, true},
        {"D:\\OWN.GRP", true, true},      {"D:\\OSUB\\G1.GRP", true, true},
        {"D:\\LOOP1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader;
        EXPECT_EQ(reader.Open(files, c.name), c.ownOnly);
        EXPECT_EQ(files.ReadFile(c.name, FileSystem::Links::kOwnOnly).has_value(), c.ownOnly);
        EXPECT_EQ(files.ReadFile(c.name).has_value(), c.any);
    }
    std::string line;
    bool cut = false;
    TextReader reader;
    ASSERT_TRUE(reader.Open(files, "D:\\OWN.GRP"));
    ASSERT_TRUE(reader.ReadLine(80, line, cut));
    EXPECT_EQ(line, "export SECRET=1");
}

// Standard output redirected into a file is written in place (appended to, or emptied), so
// a link under the name, a planted directory or a second name is refused before anything
// is written.
TEST_F(Links, RedirectedOutputIsNeverWrittenThroughALinkOrASecondName) {
    const fs::path out = t / "d/OUT.TXT";
    const bool planted = PlantLink(t / "outside/dir", t / "d/PSUB");
    struct Case {
        const char* name;
        std::function<void()> plant;
        fs::path file;
    };
    const Case cases[] = {
        {"a link to a file", [&] { PlantLink(outside.path, out); }, out},
        {"a dangling link", [&] { PlantLink(t / "outside/none", out); }, out},
        {"a hard link", [&] { fs::create_hard_link(outside.path, out); }, out},
        {"a planted directory", [] {}, t / "d/PSUB/OUT.TXT"},
    };
    for (const Case& c : cases) {
        if (!planted && c.file != out) continue;
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (append ? ", appended" : ", replaced"));
            c.plant();
            ProcessRequest request;
            request.program = "/bin/echo";
            request.arguments = {"written"};
            request.standardOutput = c.file;
            request.appendOutput = append;
            HostProcessRunner runner;
            EXPECT_EQ(runner.Run(request).status, ProcessOutcome::Status::kOutputNotCreated);
            std::error_code ec;
            fs::remove(out, ec);  // the hard link's second name too
            EXPECT_TRUE(outside.Untouched());
            EXPECT_FALSE(fs::exists(t / "outside/none"));
            EXPECT_EQ(Entries(t / "outside/dir"), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace dos
