#pragma once
// A source directory with a small package on drive C: of a temporary tree (D: beside it),
// the installer over a console in memory, and the real doscmd as its command interpreter.
// The drive variables are set for the child processes too, so doscmd sees the same drives.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"
#include "platform/terminal/memory_console.h"
#include "support/temp_tree.h"
#include "support/tree_snapshot.h"
#include "volnkins/installer.h"

namespace volnkins::testing {

namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvironmentGuard {
  public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard() {
        for (auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

using testsupport::Changes;
using testsupport::Snapshot;

// A console in memory that also keeps where the cursor was at every key wait.
class CursorConsole final : public terminal::Console {
  public:
    terminal::MemoryConsole inner;
    std::vector<std::pair<int, int>> cursorsAtKeys;

    void ClearScreen() override { inner.ClearScreen(); }
    void GotoXY(int x, int y) override { inner.GotoXY(x, y); }
    int WhereX() const override { return inner.WhereX(); }
    int WhereY() const override { return inner.WhereY(); }
    void Write(std::string_view text) override { inner.Write(text); }
    void NewLine() override { inner.NewLine(); }
    void Flush() override {}
    int ReadKey() override {
        cursorsAtKeys.emplace_back(inner.WhereX(), inner.WhereY());
        return inner.ReadKey();
    }
};

inline const fs::path kDoscmd = VOLINK_BIN_DIR "/doscmd";

// One world: drives C: and D: below `root`, the source directory C:\SRC as the current
// directory, and a package of two programs with its list.
class Scene {
  public:
    explicit Scene(const fs::path& root)
        : root_(root), c_(root / "c"), d_(root / "d"), start_(c_ / "SRC") {
        fs::create_directories(c_ / "SRC");
        fs::create_directories(d_);
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            env_.Set(std::string("VOLINK_DRIVE_") + letter, std::nullopt);
        env_.Set("VOLINK_DRIVE_C", c_.string());
        env_.Set("VOLINK_DRIVE_D", d_.string());
        env_.Set("COMSPEC", std::nullopt);
        File("c/SRC/VOLINK", "volink program");
        File("c/SRC/VO2TAV", "vo2tav program");
        File("c/SRC/VOLNKINS.INI", "VOLINK\r\nVO2TAV\r\n");
    }

    // Writes a file below the root, making its directories.
    fs::path File(const std::string& rel, const std::string& content = "") const {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << content;
        return root_ / rel;
    }
    const fs::path& Root() const { return root_; }
    fs::path operator/(const std::string& rel) const { return root_ / rel; }
    EnvironmentGuard& Env() { return env_; }

    // Where the installer starts, below the root; before the first Files().
    void StartIn(const std::string& rel) { start_ = root_ / rel; }

    // The file system as the installer starts with it: the current directory is C:\SRC
    // unless StartIn said otherwise.
    dos::FileSystem& Files() {
        if (!files_) {
            fs::current_path(start_);
            files_ = std::make_unique<dos::FileSystem>(dos::DriveMap{{{'C', c_}, {'D', d_}}});
        }
        return *files_;
    }

    // Runs the whole dialogue on the keys; true when it ended by itself, false when the
    // keys ran out (the console's closed-terminal error).
    bool Run(const std::string& keys, dos::ProcessRunner* runner = nullptr) {
        console.inner.Type(keys);
        Installer installer(console, Files(), runner ? *runner : hostRunner_, kDoscmd);
        try {
            installer.Run();
        } catch (const dos::IoError& error) {
            if (error.FileName() != "CON") throw;
            return false;
        }
        return true;
    }

    std::string Transcript() const { return console.inner.Transcript(); }
    // The screen when the last key was asked for.
    std::string LastScreen() const {
        const auto& screens = console.inner.ScreensAtKeys();
        return screens.empty() ? "" : screens.back();
    }

    CursorConsole console;

  private:
    fs::path root_, c_, d_, start_;
    EnvironmentGuard env_;
    std::unique_ptr<dos::FileSystem> files_;
    dos::HostProcessRunner hostRunner_;
};

// A runner that records the requests and answers with a fixed outcome and output.
class RecordingRunner : public dos::ProcessRunner {
  public:
    std::vector<dos::ProcessRequest> calls;
    dos::ProcessOutcome outcome{dos::ProcessOutcome::Status::kExited, 0};
    std::string output = "        1 file(s) copied\r\n";

    dos::ProcessOutcome Run(const dos::ProcessRequest& request) override {
        calls.push_back(request);
        if (request.capturedOutput) *request.capturedOutput = output;
        return outcome;
    }
};

}  // namespace volnkins::testing
