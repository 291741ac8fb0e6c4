// The distribution directory holds what the installer needs, and `cmake --install` puts the
// programs on a prefix with a distribution directory that links to them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/file_system.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Entries;
using testsupport::TempTree;

const std::vector<std::string> kPrograms = {"doscmd", "vo2tav", "volgroup", "volink", "volnkins"};

bool IsExecutableFile(const fs::path& p) {
    return fs::is_regular_file(p) && access(p.c_str(), X_OK) == 0;
}

TEST(Distribution, HoldsTheProgramsTheInstallerListAndTheSamples) {
    const fs::path dist = VOLINK_DIST_DIR;
    for (const auto& program : kPrograms)
        EXPECT_TRUE(IsExecutableFile(dist / program)) << program;
    for (const char* file : {"VOLNKINS.INI", "VOLNKINS.HLP", "CAR.TAV", "LARGE.TAV", "ANNA.MOD",
                             "BEN.MOD", "CLARA.MOD", "CARS.GRP"})
        EXPECT_TRUE(fs::is_regular_file(dist / file)) << file;

    // Every name the installer will look for is a file there, found as the installer finds
    // it: through a directory search that ignores letter case.
    dos::FileSystem files(dos::DriveMap{{{'C', dist}}});
    const std::vector<std::string> found = files.FindFiles("C:\\*.*");
    const std::vector<std::string> necessary =
        dos::SplitLines(testsupport::Slurp(dist / "VOLNKINS.INI"));
    // The programs an installation cannot work without, and nothing a user may leave out.
    std::vector<std::string> upper;
    for (std::string name : necessary) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upper.push_back(name);
    }
    EXPECT_EQ(upper, (std::vector<std::string>{"VOLINK", "VO2TAV", "DOSCMD", "VOLGROUP"}));
    for (const auto& name : necessary) {
        bool present = false;
        for (const auto& f : found)
            present = present || files.Resolve("C:\\" + name) == files.Resolve("C:\\" + f);
        EXPECT_TRUE(present && IsExecutableFile(*files.Resolve("C:\\" + name))) << name;
    }

    // The help pages are whole lines of the 80-column screen, 25 to a page.
    const std::vector<std::string> help =
        dos::SplitLines(testsupport::Slurp(dist / "VOLNKINS.HLP"));
    EXPECT_GT(help.size(), 25u * 3);
    for (const auto& line : help)
        EXPECT_LT(line.size(), 80u) << line;  // a full row would wrap and leave an empty one
}

TEST(Distribution, InstallsToAPrefixWithTheDistributionLinkedToTheSamePrograms) {
    TempTree t;
    const fs::path prefix = t / "prefix with blank";
    const auto run =
        testsupport::RunIn(t.Root(), std::string("'") + VOLINK_CMAKE + "' --install '" +
                                         VOLINK_BUILD_DIR + "' --prefix '" + prefix.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    const fs::path share = prefix / "share/volink/dist";
    for (const auto& program : kPrograms) {
        EXPECT_TRUE(IsExecutableFile(prefix / "bin" / program)) << program;
        // A relative link, so the prefix can move as a whole.
        ASSERT_TRUE(fs::is_symlink(share / program)) << program;
        EXPECT_TRUE(fs::read_symlink(share / program).is_relative());
        EXPECT_TRUE(fs::equivalent(share / program, prefix / "bin" / program)) << program;
    }
    std::vector<std::string> expected = kPrograms;
    for (const char* file : {"ANNA.MOD", "BEN.MOD", "CAR.TAV", "CARS.GRP", "CLARA.MOD", "LARGE.TAV",
                             "VOLNKINS.HLP", "VOLNKINS.INI"})
        expected.push_back(file);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(share), expected);
    EXPECT_EQ(testsupport::Slurp(share / "VOLNKINS.INI"),
              testsupport::Slurp(fs::path(VOLINK_DIST_DIR) / "VOLNKINS.INI"));
}

}  // namespace
