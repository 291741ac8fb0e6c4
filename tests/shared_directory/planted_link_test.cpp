// The programs themselves in a group directory where a member has planted symbolic links
// under the names of the files they write: the file each link aims at keeps its bytes and
// its mode, the write lands as a regular file in the directory meant (or is refused), and
// nothing of the aimed-at file shows up in any file of the package.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/planted_link.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::IsRegularFile;
using testsupport::OutsideFile;
using testsupport::PlantLink;
using testsupport::RunResult;
using testsupport::Slurp;

constexpr const char* kQuit = "click left 183 75\nkey y\n";
constexpr const char* kUpdate = "click right 183 75\n";
constexpr const char* kGroupArgs = "CAR.TAV 10 0 CARS.GRP";

// An installation on V: (the VOLINK directory), the group G:\G1 with the sample members,
// and the facilitator's own files in home/, where the links aim.
struct Installation {
    Installation() : secret(tree, "home/.profile") {
        volink = tree.Dir("volink");
        group = tree.Dir("groups/g1");
        for (const auto& e : fs::directory_iterator(fs::path(VOLINK_EXAMPLES) / "group"))
            fs::copy_file(e.path(), group / e.path().filename());
        fs::copy_file(fs::path(VOLINK_EXAMPLES) / "CAR.TAV", volink / "CAR.TAV");
        Write(volink / "TAVGROUP.INI", "V:\\\r\nG:\\G1\r\n");
    }

    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }

    RunResult Run(const fs::path& dir, const std::string& program, const std::string& args) {
        return testsupport::RunIn(dir, "env -u TAVALBAT -u TAVCVEXE VOLINK_DRIVE_V='" +
                                           volink.string() + "' VOLINK_DRIVE_G='" +
                                           (tree.Root() / "groups").string() + "' '" +
                                           VOLINK_BIN_DIR "/" + program + "' " + args);
    }
    RunResult Volink(const std::string& script, const std::string& args = "") {
        Write(volink / "S.SCR", script);
        return Run(volink, "volink", "--headless --script S.SCR " + args);
    }

    // True when no file of the installation or the group holds the aimed-at file's text.
    bool NothingLeaked() const {
        for (const fs::path& dir : {volink, tree.Root() / "groups"})
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (IsRegularFile(e.path()) && Slurp(e.path()).find("SECRET") != std::string::npos)
                    return false;
        return true;
    }

    testsupport::TempTree tree;
    OutsideFile secret;
    fs::path volink, group;
};

struct Case {
    const char* kind;
    std::vector<std::string> links;  // below the tree's root, each aimed at the secret
    std::function<RunResult(Installation&)> run;
    std::function<void(Installation&)> check;  // of what was written
};

constexpr const char* kNoOtherUser = "only the superuser can make a link another user owns";

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Installation in;
        for (const std::string& link : c.links) {
            fs::create_directories((in.tree / link).parent_path());
            fs::remove(in.tree / link);
            PlantLink(in.secret.path, in.tree / link);
        }
        const RunResult r = c.run(in);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const std::string& link : c.links)
            EXPECT_TRUE(IsRegularFile(in.tree / link)) << link;
        c.check(in);
        EXPECT_TRUE(in.secret.Untouched());
        EXPECT_TRUE(in.NothingLeaked());
    }
}

TEST(PlantedLinks, EveryFileThePackageWritesReplacesTheLinkAndLeavesItsTargetAlone) {
    RunCases({
        {"a group file composed in the list window (all marked, Select)",
         {"groups/g1/G2.GRP"},
         [](Installation& in) {
             return in.Volink(
                 "click right 39 30\ntype G2\nkey TAB\nkey INSERT\n"
                 "click right 300 10\nkey ESC\n" +
                 std::string(kQuit));
         },
         [](Installation& in) {
             EXPECT_EQ(Slurp(in.group / "G2.GRP"), "ANNA.MOD\r\nBEN.MOD\r\nCLARA.MOD\r\n");
         }},
        {"TAVGROUP.INI, written back at start-up",
         {"volink/TAVGROUP.INI"},
         [](Installation& in) { return in.Volink("key x\nkey x\nkey x\n" + std::string(kQuit)); },
         [](Installation&) {}},
        {"TAVCONV.BAT, emptied at the end of a normal run",
         {"volink/TAVCONV.BAT"},
         [](Installation& in) { return in.Volink(kQuit); },
         [](Installation& in) { EXPECT_EQ(Slurp(in.volink / "TAVCONV.BAT"), ""); }},
        {"TAVCONV.BAT at the end of a group-link run",
         {"volink/TAVCONV.BAT"},
         [](Installation& in) { return in.Volink(kUpdate, kGroupArgs); },
         [](Installation& in) {
             EXPECT_NE(Slurp(in.volink / "TAVCONV.BAT").find("@CARS.GRP"), std::string::npos);
         }},
        {"the weights file",
         {"volink/W.TXT"},
         [](Installation& in) {
             return in.Volink("click right 400 50\ntype W.TXT\nkey ENTER\n" + std::string(kQuit),
                              "CAR.TAV");
         },
         [](Installation& in) {
             EXPECT_EQ(Slurp(in.volink / "W.TXT"),
                       in.Run(in.volink, "volink", "--print-weights CAR.TAV").out);
         }},
        {"a saved model",
         {"volink/SAVED.TAV"},
         [](Installation& in) {
             return in.Volink("click left 111 30\ntype SAVED\nkey ENTER\n" + std::string(kQuit),
                              "CAR.TAV");
         },
         [](Installation& in) {
             EXPECT_EQ(in.Run(in.volink, "volink", "--print-weights SAVED.TAV").out,
                       in.Run(in.volink, "volink", "--print-weights CAR.TAV").out);
         }},
        {"the group log of a model saved in group-link mode",
         {"volink/MINE.LOG"},
         [](Installation& in) {
             in.Write(in.volink / "TAVGROUP.LOG", "file ANNA.MOD\r\n");
             return in.Volink(
                 "click left 111 30\ntype MINE\nkey ENTER\nwait 1\n" + std::string(kUpdate),
                 kGroupArgs);
         },
         [](Installation& in) {
             EXPECT_EQ(Slurp(in.volink / "MINE.LOG").find("group directory:"), 0u);
         }},
        {"mousepos.pos, saved when a page opens in group-link mode",
         {"volink/mousepos.pos"},
         [](Installation& in) { return in.Volink("click left 230 272\nwait 11000\n", kGroupArgs); },
         [](Installation& in) { EXPECT_EQ(Slurp(in.volink / "mousepos.pos").size(), 4u); }},
        {"TAVGROUP.TAV and TAVGROUP.LOG of the converter that the batch runs",
         {"volink/TAVGROUP.TAV", "volink/TAVGROUP.LOG"},
         [](Installation& in) {
             in.Write(in.volink / "RUN.BAT",
                      "G:\r\ncd \\G1\r\nV:\\VO2TAV -rV:\\TAVGROUP.LOG @CARS.GRP > "
                      "V:\\TAVGROUP.TAV\r\n");
             return in.Run(in.volink, "doscmd", "RUN.BAT");
         },
         [](Installation& in) {
             EXPECT_EQ(Slurp(in.volink / "TAVGROUP.LOG"),
                       "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
             EXPECT_EQ(in.Run(in.volink, "volink", "--print-weights TAVGROUP.TAV").status, 0);
         }},
        {"the installer's copy (doscmd /C copy)",
         {"volink/INST/VOLINK"},
         [](Installation& in) {
             in.Write(in.tree.Dir("volink/DIST") / "VOLINK", "program\n");
             in.tree.Dir("volink/INST");
             return in.Run(in.volink, "doscmd", "/C 'copy V:\\DIST\\VOLINK V:\\INST'");
         },
         [](Installation& in) { EXPECT_EQ(Slurp(in.volink / "INST/VOLINK"), "program\n"); }},
    });
}

// The converter's report is not written by volink but copied into the group log: through a
// planted link it is no report, and the message asks for an update instead.
TEST(PlantedLinks, AReportBehindAPlantedLinkIsNotCopiedIntoTheGroupLog) {
    Installation in;
    if (!PlantLink(in.secret.path, in.volink / "TAVGROUP.LOG")) GTEST_SKIP() << kNoOtherUser;
    const RunResult r =
        in.Volink("click left 111 30\ntype MINE\nkey ENTER\nkey x\nwait 1\n" + std::string(kUpdate),
                  kGroupArgs);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(in.volink / "MINE.TAV"));
    EXPECT_FALSE(fs::exists(in.volink / "MINE.LOG"));
    EXPECT_TRUE(in.secret.Untouched());
    EXPECT_TRUE(in.NothingLeaked());
}

// A member's link to a directory of the facilitator's, inside the group directory: a group
// file composed there is refused with the list window's message, and nothing lands there.
TEST(PlantedLinks, AGroupFileIsNeverWrittenThroughAPlantedDirectory) {
    Installation in;
    if (!PlantLink(in.tree / "home", in.group / "SUB")) GTEST_SKIP() << kNoOtherUser;
    const RunResult r = in.Volink(
        "click right 39 30\ntype SUB\\G\nkey TAB\nkey INSERT\n"
        "click right 300 10\nkey x\nkey ESC\n" +
        std::string(kQuit));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(in.tree.Entries("home"), std::vector<std::string>{".profile"});
    EXPECT_TRUE(in.secret.Untouched());
}

}  // namespace
