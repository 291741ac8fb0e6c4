// Member files whose names the converter reads as something else: "@X.MOD" would be the
// list file X.MOD, "-X.MOD" an option. The real list window never makes them group entries,
// whichever way the user marks, and the converter then merges the group as it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::Slurp;

constexpr const char* kQuit = "click left 183 75\nkey y\n";
// The group command box, Tab on G2: the list window of G2.GRP.
constexpr const char* kCompose = "click right 39 30\ntype G2\nkey TAB\n";
// Select in the list window, then ESC closes the box.
constexpr const char* kSelect = "click right 300 10\nkey ESC\n";
constexpr const char* kMembers = "ANNA.MOD\r\nBEN.MOD\r\nCLARA.MOD\r\n";

std::string RightClickEntry(int k) {
    return "click right 20 " + std::to_string(10 * k + 22) + "\n";
}

struct Group {
    Group() {
        volink = tree.Dir("volink");
        group = tree.Dir("groups/g1");
        for (const auto& e : fs::directory_iterator(fs::path(VOLINK_EXAMPLES) / "group"))
            fs::copy_file(e.path(), group / e.path().filename());
        // Members as good as the others, under names that mean something else.
        fs::copy_file(group / "ANNA.MOD", group / "@ANNA.MOD");
        fs::copy_file(group / "BEN.MOD", group / "-BEN.MOD");
        Write(volink / "TAVGROUP.INI", "V:\\\r\nG:\\G1\r\n");
    }
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    RunResult Run(const fs::path& dir, const std::string& program, const std::string& args) {
        return testsupport::RunIn(dir, "VOLINK_DRIVE_V='" + volink.string() + "' VOLINK_DRIVE_G='" +
                                           (tree.Root() / "groups").string() + "' '" +
                                           VOLINK_BIN_DIR "/" + program + "' " + args);
    }

    testsupport::TempTree tree;
    fs::path volink, group;
};

TEST(MemberNames, NamesTheConverterReadsAsListsOrOptionsNeverBecomeGroupEntries) {
    const struct {
        const char* name;
        std::string groupFile;  // G2.GRP before; empty: none
        std::string steps;      // in the list window
    } cases[] = {
        {"Insert marks every listed name", "", "key INSERT\n"},
        // Three names are listed: the range over them marks them all.
        {"a range of right clicks", "", RightClickEntry(1) + RightClickEntry(3)},
        {"a typed filter is refused with a message", "",
         "key ENTER\ntype @ANNA.MOD\nkey ENTER\nkey x\nkey INSERT\n"},
        {"entries of an old group file are not read back, with a message",
         "@ANNA.MOD\r\n-BEN.MOD\r\nCLARA.MOD\r\n", "key x\nkey INSERT\n"},
    };
    Group reference;
    const RunResult merged = reference.Run(reference.group, "vo2tav", "@CARS.GRP");
    ASSERT_EQ(merged.status, 0) << merged.err;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Group g;
        if (!c.groupFile.empty()) g.Write(g.group / "G2.GRP", c.groupFile);
        g.Write(g.volink / "S.SCR", kCompose + c.steps + kSelect + kQuit);
        const RunResult volink = g.Run(g.volink, "volink", "--headless --script S.SCR");
        ASSERT_EQ(volink.status, 0) << volink.err;
        EXPECT_EQ(Slurp(g.group / "G2.GRP"), kMembers);
        const RunResult vo2tav = g.Run(g.group, "vo2tav", "@G2.GRP");
        EXPECT_EQ(vo2tav.status, 0) << vo2tav.err;
        EXPECT_EQ(vo2tav.out, merged.out);
    }
}

}  // namespace
