// TAVCONV.BAT as anything may have left it: every line taken apart, then the whole batch run
// in a temporary drive tree by a runner that starts nothing. Nothing the batch names may
// reach outside the tree, no temporary output file may stay behind, and the exit status is
// one the processor can give.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "doscmd/batch_line.h"
#include "doscmd/command_processor.h"
#include "platform/dos/file_system.h"
#include "platform/dos/process.h"

namespace fs = std::filesystem;

namespace {

// Enough to go round a batch that loops by running a program and handing over to itself
// (which is how the processor is meant to behave) many times. Each round costs a search of
// the tree, and the corpus drifts towards such batches: a higher bound only slows the target.
constexpr int kMaxRuns = 40;

struct TooManyRuns {};

const fs::path& Root() {
    static const fs::path root = [] {
        // In memory where the host has it: every input rebuilds the tree.
        static char memory[] = "/dev/shm/fuzz_doscmd_batchXXXXXX";
        static char disk[] = "/tmp/fuzz_doscmd_batchXXXXXX";
        static const char* dir = mkdtemp(memory) ? memory : mkdtemp(disk);
        if (!dir) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);  // Root() itself may be gone by now
        });
        return fs::canonical(dir);
    }();
    return root;
}

bool Inside(const fs::path& p) {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(p.is_absolute() ? p : fs::current_path() / p, ec);
    if (ec) return false;
    const std::string root = Root().string() + "/";
    const std::string s = full.string() + "/";
    return s.compare(0, root.size(), root) == 0;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void Write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Programs the batch may find in the tree (ordinary files, never run), a group directory,
// an output that exists, and an install directory whose names are not executable.
void MakeTree(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    fs::create_directories(root / "c/VOLINK");
    fs::create_directories(root / "d/GROUPS/G1");
    fs::create_directories(root / "d/GROUPS/G2");
    fs::create_directories(root / "install");
    for (const char* name : {"c/VOLINK/VO2TAV.EXE", "c/VOLINK/VOLINK.EXE", "install/vo2tav",
                             "install/volink", "install/del"})
        Write(root / name, "MZ");
    Write(root / "c/VOLINK/TAVGROUP.TAV", "old model\r\n");
    Write(root / "c/VOLINK/OTHER.BAT", "@echo other\r\nVOLINK X\r\n");
    Write(root / "d/GROUPS/G1/A.MOD", "a\r\n");
    Write(root / "d/GROUPS/G1/B.MOD", "b\r\n");
    Write(root / "d/GROUPS/G1/G1.GRP", "A.MOD\r\nB.MOD\r\n");
    Write(root / "c/VOLINK/TAVCONV.BAT",
          std::string_view(reinterpret_cast<const char*>(data), size));
}

class FakeRunner final : public dos::ProcessRunner {
  public:
    std::vector<fs::path> pendingOutputs;  // the temporary files the processor handed out
    std::set<int> statuses;                // the exit statuses the runs can make

    dos::ProcessOutcome Run(const dos::ProcessRequest& request) override {
        using Status = dos::ProcessOutcome::Status;
        Check(request.program.is_absolute() && Inside(request.program));
        Check(request.program.parent_path() != Root() / "install");
        if (request.workingDirectory)
            Check(Inside(*request.workingDirectory));
        else
            Check(Inside(fs::current_path()));
        if (++runs_ > kMaxRuns) throw TooManyRuns{};

        // How the run ends follows from its words, so an input always replays the same way.
        std::size_t pick = 0;
        for (const std::string& a : request.arguments)
            for (char c : a)
                pick += static_cast<unsigned char>(c);
        if (request.standardOutput) {
            // "> NUL" discards the output; everything else goes to a file of the tree.
            const bool discarded = *request.standardOutput == "/dev/null";
            Check(discarded || Inside(*request.standardOutput));
            if (!request.appendOutput && !discarded)
                pendingOutputs.push_back(*request.standardOutput);
            if (pick % 8 == 7) return {Status::kOutputNotCreated, EACCES};
            std::ofstream out(
                *request.standardOutput,
                std::ios::binary | (request.appendOutput ? std::ios::app : std::ios::trunc));
            out << "merged\r\n";
        }
        switch (pick % 8) {
            case 4:
                statuses.insert(3);
                return {Status::kExited, 3};
            case 5:
                statuses.insert(128 + 9);
                return {Status::kKilled, 9};
            case 6:
                return {Status::kNotStarted, ENOENT};
            case 7:
                statuses.insert(255);
                return {Status::kExited, 255};
            default:
                statuses.insert(0);
                return {Status::kExited, 0};
        }
    }

  private:
    int runs_ = 0;
};

void CheckLine(std::string_view line) {
    using Kind = doscmd::BatchCommand::Kind;
    const doscmd::BatchCommand c = doscmd::ParseBatchLine(line);
    if (line.size() > doscmd::kMaxLineLength) Check(c.kind == Kind::kRefused);
    bool control = false;
    for (char ch : line) {
        const unsigned char u = static_cast<unsigned char>(ch);
        control = control || (u < 0x20 && ch != '\t') || u == 0x7f;
    }
    if (control) Check(c.kind == Kind::kRefused);
    if (c.kind == Kind::kRefused) {
        Check(!c.reason.empty());
        return;
    }
    if (c.kind == Kind::kNothing) return;  // "rem" and labels may hold anything
    // A command that runs holds no pipe and no input redirection in any of its words.
    Check(line.find('|') == std::string_view::npos && line.find('<') == std::string_view::npos);
    if (c.kind == Kind::kDrive) Check(c.drive >= 'A' && c.drive <= 'Z');
    if (c.kind == Kind::kChangeDirectory) Check(!c.text.empty());
    if (c.kind != Kind::kProgram) return;
    Check(!c.program.empty());
    std::vector<std::string> words{c.program};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    if (c.output) {
        Check(!c.output->target.empty());
        words.push_back(c.output->target);
    }
    for (const std::string& w : words) {
        Check(!w.empty());
        Check(w.find_first_of(" \t>") == std::string::npos);
        Check(line.find(w) != std::string_view::npos);
    }
}

// Hidden temporary files of this process's redirections anywhere in the tree.
bool LeftoverTemporary() {
    const std::string mark = ".doscmd." + std::to_string(getpid()) + ".";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 1 && name[0] == '.' && name.find(mark) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    std::error_code ec;
    fs::current_path(root, ec);
    for (const auto& e : fs::directory_iterator(root))
        fs::remove_all(e, ec);

    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : dos::SplitLines(text))
        CheckLine(line);

    MakeTree(data, size);
    std::vector<fs::path> before;
    for (const auto& e : fs::recursive_directory_iterator(root))
        before.push_back(e.path());
    fs::current_path(root / "c/VOLINK", ec);
    dos::FileSystem files(dos::DriveMap{{{'C', root / "c"}, {'D', root / "d"}}});
    FakeRunner runner;
    std::ostringstream out, err;
    bool finished = false;
    int status = -1;
    {
        doscmd::CommandProcessor processor(files, runner, root / "install", out, err);
        try {
            status = processor.RunBatch("TAVCONV.BAT");
            finished = true;
        } catch (const TooManyRuns&) {
            // A batch that keeps handing over to itself after running a program.
        }
    }
    // FUZZ_TRACE=1 shows what the processor said, to follow a found input.
    if (std::getenv("FUZZ_TRACE"))
        std::fprintf(stderr, "status %d\n--- out\n%s--- err\n%s", status, out.str().c_str(),
                     err.str().c_str());
    Check(Inside(fs::current_path()));
    for (const fs::path& p : runner.pendingOutputs)
        Check(!fs::exists(p, ec));
    // A batch may name a file of its own like the processor's temporary files; only the
    // processor's own may not stay.
    if (text.find(".doscmd.") == std::string::npos) Check(!LeftoverTemporary());
    // The processor deletes nothing: "del" and the like are refused, outputs only replace.
    for (const auto& e : before)
        Check(fs::exists(e, ec));
    if (finished) Check(status == 0 || status == 1 || runner.statuses.count(status) == 1);
    fs::current_path(root, ec);
    return 0;
}
