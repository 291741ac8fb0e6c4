#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

using testsupport::TempTree;
namespace fs = std::filesystem;

// Mixed holds names that differ only in case, among them a file DATA beside a directory data, so
// that lookups have clashes to settle.
class Names : public ::testing::Test {
  protected:
    Names() {
        t.File("c/home/ann/volink/Model.tav", "m");
        t.File("c/GROUPS/g1/a.mod");
        t.File("c/Mixed/readme");
        t.File("c/Mixed/README");
        t.File("c/Mixed/Exact");
        t.File("c/Mixed/EXACT");
        t.File("c/Mixed/DATA");
        t.File("c/Mixed/data/f");
        t.Dir("d/sub");
        chdir(t.Root().c_str());  // outside every drive: C is current, at its root
    }
    DriveMap Map() const { return DriveMap{{{'C', t / "c"}, {'D', t / "d"}}}; }
    TempTree t;
};

// Going up from the root stays at the root: C:\HOME\ANN\..\..\..\GROUPS climbs three levels from a
// depth of two and still finds c/GROUPS. The name with a zero byte is given its length, 9, so that
// the zero and the X reach Resolve; cut at the zero it would be C:\HOME and would resolve.
TEST_F(Names, ResolvesCaseInsensitivelyWithDotsAndDrives) {
    FileSystem fs(Map());
    struct Case {
        std::string dos;
        std::optional<std::string> host;  // relative to the temporary tree
    } cases[] = {
        {"C:\\HOME\\ANN\\VOLINK\\MODEL.TAV", "c/home/ann/volink/Model.tav"},
        {"c:/home/ann/volink/model.tav", "c/home/ann/volink/Model.tav"},
        {"C:\\home/Ann\\VOLINK/", "c/home/ann/volink"},
        {"\\HOME\\ANN", "c/home/ann"},
        {"HOME\\ANN", "c/home/ann"},
        {"C:HOME", "c/home"},
        {"C:\\HOME\\.\\ANN\\..\\ANN\\VOLINK", "c/home/ann/volink"},
        {"C:\\..\\..\\HOME", "c/home"},
        {"C:\\HOME\\ANN\\..\\..\\..\\GROUPS", "c/GROUPS"},
        {"C:\\", "c"},
        {"D:", "d"},
        {"d:SUB", "d/sub"},
        {"C:\\MIXED\\ReadMe", "c/Mixed/README"},  // no exact match: first in byte order
        {"C:\\MIXED\\readme", "c/Mixed/readme"},  // exact match wins
        {"C:\\MIXED\\Exact", "c/Mixed/Exact"},
        {"C:\\MIXED\\EXACT", "c/Mixed/EXACT"},
        {"C:\\MIXED\\DATA", "c/Mixed/DATA"},
        {"C:\\MIXED\\DATA\\F", "c/Mixed/data/f"},  // inner parts are directories
        {"C:\\MIXED\\EXACT.", "c/Mixed/EXACT"},    // a trailing dot is an empty extension
        {"C:\\HOME..\\ANN", "c/home/ann"},
        {"C:\\...", std::nullopt},
        {"C:\\NOPE", std::nullopt},
        {"C:\\HOME\\ANN\\VOLINK\\MODEL.TAV\\X", std::nullopt},
        {"E:\\X", std::nullopt},
        {"1:\\X", std::nullopt},
        {"", std::nullopt},
        {std::string("C:\\HOME\0X", 9), std::nullopt},
    };
    for (auto& c : cases) {
        auto got = fs.Resolve(c.dos);
        if (!c.host) {
            EXPECT_FALSE(got) << c.dos << " -> " << got.value_or("");
        } else {
            ASSERT_TRUE(got) << c.dos;
            EXPECT_TRUE(fs::equivalent(*got, t / *c.host)) << c.dos << " -> " << *got;
            // The check above asks the host whether both paths are the same object; this one
            // compares text, so the result must also use the host's spelling and lie under the
            // tree's root.
            EXPECT_EQ(got->lexically_relative(t.Root()), fs::path(*c.host)) << c.dos;
        }
    }
}

// An existing file is reused whatever the case, so model.TAV gives Model.tav and not a second file
// beside it. A new name keeps the case it was given and loses a trailing dot. C:\HOME\, C:\HOME\..
// and D: name directories and leave no last part to create.
TEST_F(Names, ResolveForCreateReusesAnExistingLeafAndNeedsTheDirectory) {
    FileSystem fs(Map());
    struct Case {
        std::string dos;
        std::optional<std::string> host;
    } cases[] = {
        {"C:\\HOME\\ANN\\NEW.TAV", "c/home/ann/NEW.TAV"},
        {"c:\\HOME\\ANN\\VOLINK\\model.TAV", "c/home/ann/volink/Model.tav"},
        {"D:\\SUB\\..\\X", "d/X"},
        {"D:\\NEW.", "d/NEW"},
        {"C:\\NOPE\\NEW.TAV", std::nullopt},
        {"C:\\HOME\\ANN\\VOLINK\\MODEL.TAV\\X", std::nullopt},
        {"C:\\HOME\\", std::nullopt},
        {"C:\\HOME\\..", std::nullopt},
        {"D:", std::nullopt},
        {"Q:\\X", std::nullopt},
    };
    for (auto& c : cases) {
        auto got = fs.ResolveForCreate(c.dos);
        if (!c.host) {
            EXPECT_FALSE(got) << c.dos << " -> " << got.value_or("");
        } else {
            ASSERT_TRUE(got) << c.dos;
            EXPECT_EQ(got->lexically_relative(t.Root()), fs::path(*c.host)) << c.dos;
        }
    }
}

TEST_F(Names, ToDosNamePicksTheLongestRootAndKeepsTheHostCase) {
    // The link lies outside both drives, so link/g1 has a DOS name only once the link is followed
    // into c/GROUPS.
    fs::create_directory_symlink(t / "c/GROUPS", t / "link");
    t.File("c/odd\\name");
    // D's root lies inside C's, so c/home/ann/volink could be C:\home\ann\volink or D:\volink; the
    // longer root gives the second.
    FileSystem fs(DriveMap{{{'C', t / "c"}, {'D', t / "c/home/ann"}}});
    struct Case {
        fs::path host;
        // A path need not exist to have a DOS name, as not/yet shows; it only has to lie under a
        // root.
        std::optional<std::string> dos;
    } cases[] = {
        {t / "c/GROUPS/g1", "C:\\GROUPS\\g1"},
        {t / "c/GROUPS/", "C:\\GROUPS"},
        {t / "c", "C:\\"},
        {t / "c/home/ann/volink", "D:\\volink"},
        {t / "c/home/ann", "D:\\"},
        {t / "c/home/ann/not/yet", "D:\\not\\yet"},
        {t / "c/home/x/../ann/volink", "D:\\volink"},
        {t / "link/g1", "C:\\GROUPS\\g1"},  // through a symbolic link
        {t / "other", std::nullopt},
        {t / "c/odd\\name", std::nullopt},  // DOS cannot spell the name
    };
    for (auto& c : cases)
        EXPECT_EQ(fs.ToDosName(c.host), c.dos) << c.host;
}

TEST_F(Names, RelativeRootsAreTakenFromTheHostDirectory) {
    FileSystem fs(DriveMap{{{'C', "c"}}});  // the current directory is the tree
    // Moving away after construction shows that the root was made absolute then; resolved now, "c"
    // would be sought under "/".
    chdir("/");
    auto got = fs.Resolve("C:\\GROUPS\\G1\\A.MOD");
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, t / "c/GROUPS/g1/a.mod");
    EXPECT_EQ(fs.DriveRoot('c'), t / "c");
    EXPECT_FALSE(fs.DriveRoot('Z'));
}

// Whatever text a file hands us as a name, the answer lies inside a mapped drive.
TEST_F(Names, RandomNamesNeverLeaveTheirDrive) {
    // The letters below can spell a\A.b, so some random names reach a real file.
    t.Dir("c/a/A.b");
    t.File("d/sub/a");
    FileSystem fs(Map());
    // The fixed seed gives the same names on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    // The zero byte is appended on its own, because inside the literal it would end the string.
    const std::string chars = std::string("aAbB.\\/:CDQ*? ") + '\0';
    auto inside = [&](const fs::path& p) {
        for (const char* drive : {"c", "d"}) {
            // Dots are folded first, so that c/../x does not pass as inside c. The root itself
            // gives "." and counts as inside; a path elsewhere starts with "..".
            auto rel = p.lexically_normal().lexically_relative(t / drive);
            if (!rel.empty() && *rel.begin() != "..") return true;
        }
        return false;
    };
    int resolved = 0;
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 11, so the empty name is tried too.
        std::string name(random() % 12, ' ');
        for (auto& c : name)
            c = chars[random() % chars.size()];
        if (auto p = fs.Resolve(name)) {
            ++resolved;
            EXPECT_TRUE(inside(*p) && fs::exists(*p))
                << ::testing::PrintToString(name) << " " << *p;
        }
        // The last part may not exist yet, so only its parent directory is checked on the host.
        if (auto p = fs.ResolveForCreate(name)) {
            EXPECT_TRUE(inside(*p) && fs::is_directory(p->parent_path()))
                << ::testing::PrintToString(name) << " " << *p;
        }
        // Found names are bare, without separators, so joining one to its directory adds a single
        // part.
        for (auto& found : fs.FindFiles(name))
            EXPECT_EQ(found.find_first_of("\\/"), std::string::npos);
    }
}

TEST(DriveMapFromEnvironment, ReadsTheVariablesAndDefaultsC) {
    // The destructor clears the variables however the test ends, so they do not reach later tests
    // in this process.
    struct Restore {
        ~Restore() {
            unsetenv("VOLINK_DRIVE_C");
            unsetenv("VOLINK_DRIVE_D");
            unsetenv("VOLINK_DRIVE_E");
        }
    } restore;
    unsetenv("VOLINK_DRIVE_C");
    setenv("VOLINK_DRIVE_D", "/srv/groups", 1);
    // A variable set to an empty string maps no drive, whereas C is mapped to "/" when its
    // variable is not set.
    setenv("VOLINK_DRIVE_E", "", 1);
    DriveMap map = DriveMap::FromEnvironment();
    EXPECT_EQ(map.roots.at('C'), fs::path("/"));
    EXPECT_EQ(map.roots.at('D'), fs::path("/srv/groups"));
    EXPECT_FALSE(map.roots.count('E'));
    // The environment is read again at each call, so the new value shows at once.
    setenv("VOLINK_DRIVE_C", "/opt/c", 1);
    EXPECT_EQ(DriveMap::FromEnvironment().roots.at('C'), fs::path("/opt/c"));
}

}  // namespace
}  // namespace dos
