// Temporary files: locked and listed while a process keeps them, removed by the signal
// clean-up of their own process only, and swept by a later run of the same program only when
// the process that made them is gone.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/temp_files.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testsupport::Slurp;
using testsupport::TempTree;

bool Exists(const fs::path& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Whether another open file of p could take p's lock now.
bool LockFree(const fs::path& p) {
    const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = flock(fd, LOCK_SH | LOCK_NB) == 0;
    close(fd);
    return free;
}

// A process that makes a temporary file beside target and reports its path; it then ends
// at once (with `kill` by that signal, without any clean-up) or, when kill is 0, lives
// until Release.
class Maker {
  public:
    Maker(const fs::path& target, std::string tag, int kill) {
        int toParent[2], toChild[2];
        if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toParent[0]);
            close(toChild[1]);
            fs::path temp;
            const int fd = CreateTempFile(target, 0600, temp, tag);
            const std::string text = fd < 0 ? std::string() : temp.string();
            if (write(toParent[1], text.data(), text.size()) < 0) _exit(2);
            close(toParent[1]);
            if (kill) raise(kill);
            char byte;
            while (read(toChild[0], &byte, 1) > 0) {
            }
            _exit(0);  // no destructor, no clean-up: as a program killed here
        }
        close(toParent[1]);
        close(toChild[0]);
        release_ = toChild[1];
        char buffer[4096];
        ssize_t n;
        std::string text;
        while ((n = read(toParent[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        close(toParent[0]);
        temp_ = text;
        if (kill) Release();
    }
    ~Maker() { Release(); }
    void Release() {
        if (release_ >= 0) close(release_);
        release_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const fs::path& Temp() const { return temp_; }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    fs::path temp_;
};

// The fields of a temporary file's name, from the end: leaf, program, pid, host, attempt.
std::vector<std::string> Fields(const fs::path& temp) {
    std::string name = temp.filename().string().substr(1);
    std::vector<std::string> fields;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = name.rfind('.');
        fields.insert(fields.begin(), name.substr(dot + 1));
        name.resize(dot);
    }
    fields.insert(fields.begin(), name);
    return fields;
}

TEST(TempFiles, ACreatedFileIsHiddenNamedLockedAndListedUntilForgotten) {
    TempTree t;
    const fs::path target = t / "REPORT.LOG";
    fs::path temp;
    const int fd = CreateTempFile(target, 0600, temp);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(temp.parent_path(), t.Root());
    const std::vector<std::string> fields = Fields(temp);
    EXPECT_EQ(fields[0], "REPORT.LOG");
    EXPECT_EQ(fields[1], ProgramTag());
    EXPECT_EQ(fields[2], std::to_string(getpid()));
    EXPECT_EQ(fields[3].size(), 8u);
    EXPECT_EQ(fields[4], "0");

    // The lock outlives the writer's descriptor, as between the close and the rename of a
    // commit.
    EXPECT_FALSE(LockFree(temp));
    close(fd);
    EXPECT_FALSE(LockFree(temp));

    // A forked child's clean-up leaves its parent's files alone.
    const pid_t child = fork();
    if (child == 0) {
        RemoveListedTempFiles();
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(Exists(temp));

    RemoveListedTempFiles();
    EXPECT_FALSE(Exists(temp));
    ForgetTempFile(temp);

    // Forgotten, a file is neither locked nor removed by the clean-up any more.
    const int again = CreateTempFile(target, 0600, temp);
    ASSERT_GE(again, 0);
    close(again);
    ForgetTempFile(temp);
    EXPECT_TRUE(LockFree(temp));
    RemoveListedTempFiles();
    EXPECT_TRUE(Exists(temp));
}

TEST(TempFiles, ALongTargetNameIsCutSoTheTemporaryNameStillFits) {
    TempTree t;
    const fs::path target = t / std::string(255, 'n');
    fs::path temp;
    const int fd = CreateTempFile(target, 0600, temp);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_LE(temp.filename().string().size(), 255u);
    close(fd);
    unlink(temp.c_str());
    ForgetTempFile(temp);
}

TEST(TempFiles, ASweepRemovesOnlyTheFilesOfThisProgramsDeadProcessesOnThisHost) {
    TempTree t;
    const fs::path dir = t.Dir("d");
    const fs::path target = dir / "OUT.TXT";
    const fs::path outside = t.File("outside.txt", "keep me");
    const std::string tag = "sweeptest";

    // This process's own file first: the makers forked afterwards then know the directory
    // as swept and leave the sweeping to the test.
    fs::path own;
    const int ownFd = CreateTempFile(target, 0600, own, tag);
    ASSERT_GE(ownFd, 0);
    Maker live(target, tag, 0);
    Maker exited(target, tag, SIGTERM);
    Maker killed(target, tag, SIGKILL);
    Maker otherProgram(target, "otherprog", SIGKILL);
    for (const Maker* m : {&live, &exited, &killed, &otherProgram})
        ASSERT_FALSE(m->Temp().empty());

    // Names of the same form that are not this program's on this host, and files of the
    // right name that are not plain files of ours.
    const std::vector<std::string> f = Fields(exited.Temp());
    auto name = [&](const std::string& leaf, const std::string& program, const std::string& pid,
                    const std::string& host, const std::string& attempt) {
        return dir / ("." + leaf + "." + program + "." + pid + "." + host + "." + attempt);
    };
    const std::string otherHost = f[3] == "00000000" ? "00000001" : "00000000";
    const std::vector<fs::path> nearMisses = {
        name(f[0], f[1], f[2], otherHost, "0"),
        name(f[0], f[1], f[2], f[3], "100"),
        name(f[0], f[1], f[2], f[3], "0x"),
        name(f[0], f[1], "12a", f[3], "0"),
        name(f[0], f[1] + "x", f[2], f[3], "0"),
        dir / ("." + f[1] + "." + f[2] + "." + f[3] + ".0"),        // no leaf
        dir / ("x" + exited.Temp().filename().string().substr(1)),  // not hidden
    };
    for (const fs::path& p : nearMisses)
        t.File(fs::relative(p, t.Root()).string(), "not a temporary");
    const fs::path link = name("LINK", tag, "1", f[3], "0");
    fs::create_symlink(outside, link);
    const fs::path directory = name("DIR", tag, "2", f[3], "0");
    fs::create_directory(directory);
    const fs::path fifo = name("FIFO", tag, "3", f[3], "0");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linked = name("HARD", tag, "4", f[3], "0");
    t.File(fs::relative(linked, t.Root()).string(), "two names");
    fs::create_hard_link(linked, t / "second-name");
    // A file of the right form that no process holds, as a run killed before this one.
    const fs::path unheld = name("OLD.TXT", tag, "999999", f[3], "7");
    t.File(fs::relative(unheld, t.Root()).string(), "left behind");
    fs::path foreign;
    if (geteuid() == 0) {
        foreign = name("FOREIGN", tag, "5", f[3], "0");
        t.File(fs::relative(foreign, t.Root()).string(), "another user's");
        ASSERT_EQ(lchown(foreign.c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(SweepStaleTempFiles(dir, tag), 3);
    EXPECT_FALSE(Exists(exited.Temp()));
    EXPECT_FALSE(Exists(killed.Temp()));
    EXPECT_FALSE(Exists(unheld));
    for (const fs::path& kept :
         {own, live.Temp(), otherProgram.Temp(), link, directory, fifo, linked})
        EXPECT_TRUE(Exists(kept)) << kept;
    for (const fs::path& p : nearMisses)
        EXPECT_TRUE(Exists(p)) << p;
    if (!foreign.empty()) {
        EXPECT_TRUE(Exists(foreign));
    }
    EXPECT_EQ(Slurp(outside), "keep me");

    // Once the live one's process has ended, its file goes with the next sweep.
    live.Release();
    EXPECT_EQ(SweepStaleTempFiles(dir, tag), 1);
    EXPECT_FALSE(Exists(live.Temp()));
    EXPECT_TRUE(Exists(own));
    close(ownFd);
    unlink(own.c_str());
    ForgetTempFile(own);
}

TEST(TempFiles, AReplacingFileSweepsTheDirectoryItWritesInOnce) {
    TempTree t;
    const fs::path dir = t.Dir("d");
    const fs::path target = dir / "MODEL.TAV";
    Maker live(target, ProgramTag(), 0);
    Maker dead(target, ProgramTag(), SIGKILL);
    ASSERT_TRUE(Exists(live.Temp()));
    ASSERT_TRUE(Exists(dead.Temp()));
    const FileSystem files(DriveMap{{{'D', dir}}});
    ReplacingFile out;
    ASSERT_TRUE(out.Open(files, "D:\\MODEL.TAV"));
    out.WriteLine("new");
    out.Commit();
    EXPECT_EQ(Slurp(target), "new\r\n");
    EXPECT_FALSE(Exists(dead.Temp()));
    EXPECT_TRUE(Exists(live.Temp()));

    // Swept once: a file left there later waits for the next run.
    Maker later(target, ProgramTag(), SIGKILL);
    ASSERT_TRUE(out.Open(files, "D:\\MODEL.TAV"));
    out.Commit();
    EXPECT_TRUE(Exists(later.Temp()));
}

}  // namespace
}  // namespace dos
