// The user's state file: where it lives, replaced whole, and never through a link or in a
// directory someone else could change.

#include "platform/backends/state_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_tree.h"

namespace backends {
namespace {

namespace fs = std::filesystem;
using testsupport::Entries;
using testsupport::Slurp;

// Sets an environment variable for one test (unset for nullptr) and puts it back after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

int Mode(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class StateFileTest : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    fs::path state = tree.Root() / "state";
    ScopedEnv xdg{"XDG_STATE_HOME", state.c_str()};
    fs::path dir = state / "volink";
};

TEST_F(StateFileTest, WrittenWholeInItsOwnDirectoryAndReadBack) {
    const StateFile file("volink.window");
    EXPECT_EQ(file.Directory(), dir.string());
    EXPECT_FALSE(file.Read()) << "nothing before the first write";
    ASSERT_TRUE(file.Write("1 2 3 4\n"));
    EXPECT_EQ(Mode(state), 0700);
    EXPECT_EQ(Mode(dir), 0700);
    EXPECT_EQ(Mode(dir / "volink.window"), 0600);
    ASSERT_TRUE(file.Write("5 6 7 8\n"));
    EXPECT_EQ(file.Read(), "5 6 7 8\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"volink.window"}) << "no temporary file";
}

TEST_F(StateFileTest, TheDirectoryComesFromTheEnvironmentOrTheHome) {
    const std::string home = tree.Root().string();
    ScopedEnv h("HOME", home.c_str());
    struct Case {
        const char* xdg;
        std::string want;
    };
    const Case cases[] = {
        {"/srv/state", "/srv/state/volink"},
        {nullptr, home + "/.local/state/volink"},
        {"", home + "/.local/state/volink"},
        {"relative/state", home + "/.local/state/volink"},
    };
    for (const Case& c : cases) {
        ScopedEnv x("XDG_STATE_HOME", c.xdg);
        EXPECT_EQ(StateFile("w").Directory(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv noXdg("XDG_STATE_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(StateFile("w").Directory(), "") << "no home: no state";
    for (const char* bad : {"", ".hidden", "../escape", "a/b", "x y"})
        EXPECT_EQ(StateFile(bad).Directory(), "") << bad;
}

TEST_F(StateFileTest, NoLinkIsFollowedAndNoForeignDirectoryUsed) {
    const StateFile file("volink.window");
    ASSERT_TRUE(file.Write("1 2 3 4\n"));
    const fs::path other = tree.Root() / "other";
    std::ofstream(other) << "someone else's file";

    // The state file itself a link: not read, and a write replaces the link, not its target.
    fs::remove(dir / "volink.window");
    fs::create_symlink(other, dir / "volink.window");
    EXPECT_FALSE(file.Read());
    ASSERT_TRUE(file.Write("5 6 7 8\n"));
    EXPECT_EQ(Slurp(other), "someone else's file");
    EXPECT_FALSE(fs::is_symlink(dir / "volink.window"));
    EXPECT_EQ(file.Read(), "5 6 7 8\n");

    // A pipe in its place is not opened for reading (which would wait for a writer).
    fs::remove(dir / "volink.window");
    ASSERT_EQ(::mkfifo((dir / "volink.window").c_str(), 0600), 0);
    EXPECT_FALSE(file.Read());
    fs::remove(dir / "volink.window");

    // The directory a link elsewhere, or writable by others: neither read nor written.
    const fs::path elsewhere = tree.Root() / "elsewhere";
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    std::ofstream(elsewhere / "volink.window") << "1 2 3 4\n";
    fs::remove_all(dir);
    fs::create_directory_symlink(elsewhere, dir);
    EXPECT_FALSE(file.Read());
    EXPECT_FALSE(file.Write("5 6 7 8\n"));
    EXPECT_EQ(Slurp(elsewhere / "volink.window"), "1 2 3 4\n");
    fs::remove(dir);
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0777);
    std::ofstream(dir / "volink.window") << "1 2 3 4\n";
    EXPECT_FALSE(file.Read());
    EXPECT_FALSE(file.Write("5 6 7 8\n"));
    EXPECT_EQ(Slurp(dir / "volink.window"), "1 2 3 4\n");
}

TEST_F(StateFileTest, ReadsAtMostItsLimit) {
    const StateFile file("volink.window");
    ASSERT_TRUE(file.Write(std::string(10000, 'x')));
    EXPECT_EQ(file.Read()->size(), 4096u);
}

}  // namespace
}  // namespace backends
