// The whole way a user takes: the installer run on a terminal in the distribution
// directory, then the installed volink started in the new installation.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/pty_session.h"
#include "support/run_program.h"
#include "support/temp_tree.h"
#include "support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtySession;
using testsupport::Slurp;
using testsupport::Snapshot;
using testsupport::TempTree;

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct FirstScreen {
    int status;
    std::string png;
};

// volink headless in `dir` on CAR.TAV with drive V at `driveV`: the first screen, then EXIT.
FirstScreen FirstScreenOfVolink(const fs::path& program, const fs::path& dir,
                                const fs::path& driveV) {
    WriteFile(dir / "first.script", "wait 100\nshot first.png\nclick left 183 75\nwait 1\nkey y\n");
    fs::remove(dir / "first.png");
    const auto run =
        testsupport::RunIn(dir, "VOLINK_DRIVE_V='" + driveV.string() + "' '" + program.string() +
                                    "' --headless --script first.script CAR.TAV");
    FirstScreen shot{run.status, Slurp(dir / "first.png")};
    fs::remove(dir / "first.png");
    fs::remove(dir / "first.script");
    fs::remove(dir / "out.txt");
    fs::remove(dir / "err.txt");
    return shot;
}

TEST(DistributionInstall, InstallsAWorkingPackageWhereVolinkStartsWithoutAQuestion) {
    const fs::path dist = VOLINK_DIST_DIR;
    const auto distBefore = Snapshot(dist);
    TempTree drive;  // drive V:
    testsupport::PtyOptions options;
    options.directory = dist;
    options.environment = {{"VOLINK_DRIVE_V", drive.Root().string()}, {"COMSPEC", ""}};
    PtySession session({(dist / "volnkins").string()}, options);
    ASSERT_TRUE(session.WaitFor("In what directory do you want to install VOLINK?"))
        << session.Transcript();
    session.Send("V:\\VOLINK\r");
    ASSERT_TRUE(session.WaitFor("Give the group directory (optional):")) << session.Transcript();
    session.Send("\r");
    ASSERT_TRUE(session.WaitFor("Do you want to continue with installing (y/n)?"));
    session.Send("y");
    ASSERT_TRUE(session.WaitFor("Do you want them to be copied to VOLINK directory (y/n)?"))
        << session.Transcript();
    session.Send("y");
    ASSERT_TRUE(session.WaitFor("Press any key to exit VOLNKINS.")) << session.Transcript();
    const std::string transcript = session.Transcript();
    EXPECT_NE(transcript.find("VOLINK was installed to 'V:\\VOLINK'."), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("1 file(s) copied"), std::string::npos) << transcript;
    session.Send(" ");
    const auto end = session.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    const auto modes = session.Modes();
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));

    // Every file of the distribution, byte for byte, and the settings; nothing else anywhere.
    const fs::path home = drive / "VOLINK";
    auto expected = distBefore;
    expected["TAVGROUP.INI"] = "V:\\VOLINK\r\nV:\\VOLINK\r\n";
    EXPECT_EQ(Snapshot(home), expected);
    EXPECT_EQ(testsupport::Entries(drive.Root()), std::vector<std::string>{"VOLINK"});
    EXPECT_EQ(Snapshot(dist), distBefore);
    for (const char* program : {"volink", "vo2tav", "doscmd", "volgroup", "volnkins"})
        EXPECT_EQ(access((home / program).c_str(), X_OK), 0) << program;

    // The installed volink comes up on the model at once: its first screen is the one of
    // an installation known to be right. Without TAVGROUP.INI the same run asks first, so
    // the comparison would see a question.
    TempTree other;
    const fs::path known = other.Dir("VOLINK");
    fs::copy_file(dist / "CAR.TAV", known / "CAR.TAV");
    const FirstScreen bare = FirstScreenOfVolink(home / "volink", known, other.Root());
    WriteFile(known / "TAVGROUP.INI", "V:\\VOLINK\r\nV:\\VOLINK\r\n");
    const FirstScreen right = FirstScreenOfVolink(home / "volink", known, other.Root());
    const FirstScreen installed = FirstScreenOfVolink(home / "volink", home, drive.Root());
    ASSERT_FALSE(right.png.empty());
    EXPECT_EQ(right.status, 0);
    EXPECT_EQ(installed.status, 0);
    EXPECT_NE(bare.png, right.png);
    EXPECT_EQ(installed.png, right.png);
    EXPECT_EQ(Slurp(home / "TAVGROUP.INI"), "V:\\VOLINK\r\nV:\\VOLINK\r\n");
}

}  // namespace
