/*
 * Drives the whole program in-process with generated events and checks its layout and model at the
 * main loop, or runs a recorded failure again. A soak is a chain of runs, each in a freshly
 * installed directory and starting from the model the last check saved. Two callbacks share its
 * state: one gives the host its next line and steers out of dialogs when a check is due, the other
 * does the check and ends the run by throwing. A replay repeats the checks but notes the first
 * failure and lets the script go on.
 */
#include "soak/soak_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/io_error.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "soak/coverage.h"
#include "soak/event_generator.h"
#include "soak/layout_check.h"
#include "soak/model_check.h"
#include "soak/soak_host.h"
#include "volink/model/tav_reader.h"
#include "volink/shell/program.h"
#include "volink/shell/screen_layout.h"
#include "volink/shell/volink_run.h"

namespace soak {
namespace fs = std::filesystem;
namespace {

constexpr const char* kStartModel = "START.TAV";
constexpr const char* kCheckFile = "SOAKCHK.TAV";
constexpr const char* kScriptFile = "events.script";
// Samples the generator reloads when the model has become trivial.
constexpr const char* kSamples[] = {"CAR.TAV", "LARGE.TAV"};
// A model this many events trivial is replaced by a sample.
constexpr std::uint64_t kTrivialEvents = 150;
// Events of ESC and releases after which the main loop must have been reached again.
constexpr std::uint64_t kMaxEscape = 2000;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// An installation as volink's tests make one: TAVGROUP.INI naming C:\ and C:\GROUPS, the
// samples, and the model the run starts with.
void Install(const fs::path& dir, const fs::path& examples, const std::string& startModel) {
    // Clears what an earlier run left in the directory, its START.TAV included, so the caller must
    // already hold the start model as text.
    fs::remove_all(dir);
    fs::create_directories(dir / "GROUPS");
    Write(dir / "TAVGROUP.INI", "C:\\\r\nC:\\GROUPS\r\n");
    for (const char* sample : kSamples)
        fs::copy_file(examples / sample, dir / sample);
    Write(dir / kStartModel, startModel);
}

// A model worth soaking: a top goal and at least two alternatives.
bool NonTrivial(const model::AhpHierarchy& m) {
    return m.TopGoal() && m.Alternatives().Count() >= 2;
}

// Failure derives from std::exception, so Soak must catch it before its general handler, or a
// failed check would be reported as an unexpected exception. Restart and Finished have no such
// base, and that handler does not take them.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Removes a run's temporary directory however the run ends.
struct RemovedAtExit {
    fs::path dir;
    ~RemovedAtExit() {
        // The current directory is moved out first, because the run worked inside the one being
        // removed. With ec, a failed move or removal is ignored instead of throwing from a
        // destructor that may run while another exception unwinds.
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir, ec);
    }
};
// The soak ends the program's run itself (no sample left to reload).
struct Restart {};
// Every event given and the last check done.
struct Finished {};

// What one soak carries across its runs of the program. Each run has a new host whose event count
// starts at 0, while the generator, the coverage and the figures go on, so the seed's stream is
// not begun again after a restart.
struct Run {
    const Options& options;
    std::ostream& out;
    EventGenerator generator;
    Coverage coverage;
    CheckFigures figures;
    std::map<std::string, std::uint64_t> restarts;
    std::uint64_t base = 0;  // events of the segments before this one
    std::uint64_t lastCheck = 0;
    std::uint64_t trivialSince = 0;
    bool trivial = false;
    bool atMainLoop = false;
    bool groupMode = false;
    std::size_t reloads = 0;
    std::uint64_t escapeSince = 0;
    MainClick lastClick;
    std::string lastSaved;
    fs::path root;
    fs::path checkDir;

    Run(const Options& o, std::ostream& os) : options(o), out(os), generator(o.seed) {}

    std::uint64_t Now(const SoakHost& host) const { return base + host.Events(); }
    // With checkEvery 1000, events 2500 and the last check at 2000, a check is due at 2500
    // although only 500 events have passed. Once it is done, lastCheck equals now and the second
    // condition no longer holds.
    bool CheckDue(std::uint64_t now) const {
        return now - lastCheck >= options.checkEvery || (now >= options.events && lastCheck < now);
    }

    // Both checks run even when the layout already fails, but then the layout's report is the one
    // kept. The text read back from the check file becomes the start model of the next run.
    void Check(shell::Program& program, const SoakHost& host, const dos::FileSystem& checkFiles) {
        std::string report = CheckLayout(program.Hierarchy.Layout, *program.Hierarchy.CurrentModel);
        if (!report.empty()) report = "layout: " + report;
        const std::string model = CheckModel(*program.Hierarchy.CurrentModel,
                                             IntervalsKeptCurrent(program.Hierarchy.Layout),
                                             checkFiles, kCheckFile, figures);
        if (report.empty()) report = model;
        lastSaved = Slurp(checkDir / kCheckFile);
        lastCheck = Now(host);
        if (!report.empty()) throw Failure(report);
    }

    // Between events, at the start of a pass of the main loop.
    void AtMainLoop(shell::Program& program, const SoakHost& host,
                    const dos::FileSystem& checkFiles, const dos::FileSystem& programFiles) {
        atMainLoop = true;
        // The presses asked for by NextEvent have led back here; left on, escape mode would hold
        // the generator back from ordinary events.
        generator.escape = false;
        if (program.Group.GroupMode && !groupMode) coverage.Count("mode: group-link mode entered");
        groupMode = program.Group.GroupMode;
        const std::uint64_t now = Now(host);
        if (options.atMainLoop) options.atMainLoop(now);
        if (CheckDue(now)) Check(program, host, checkFiles);
        // Placed after the check, so the soak finishes on a checked model. The total may pass
        // options.events, since the limit takes effect only at a pass of the main loop.
        if (now >= options.events) throw Finished{};
        const bool isTrivial = !NonTrivial(*program.Hierarchy.CurrentModel);
        // Only the change to trivial starts the count: a model found trivial at event 400 is
        // replaced at the first pass from event 550 on, unless it recovers before or lines are
        // still queued.
        if (isTrivial && !trivial) trivialSince = now;
        trivial = isTrivial;
        if (trivial && now - trivialSince >= kTrivialEvents && !generator.HasQueued()) {
            // Only a sample that still holds a model (a save may have replaced it) will do.
            // The samples in turn, so both are soaked.
            const std::size_t count = std::size(kSamples);
            // An even number of reloads tries CAR.TAV first, an odd one LARGE.TAV; the other
            // follows when the first holds no usable model.
            for (std::size_t k = 0; k < count; ++k) {
                const char* sample = kSamples[(reloads + k) % count];
                // Looked up as LOAD will: in the program's current directory.
                const std::string name = sample;
                std::optional<std::string> text = programFiles.ReadFile(name);
                std::unique_ptr<model::AhpHierarchy> m;
                try {
                    if (text) m = model::ReadTav(*text, sample);
                } catch (const dos::IoError&) {
                }
                if (m && NonTrivial(*m)) {
                    generator.Queue("click left 39 30");
                    // The file box takes letters only and adds ".TAV".
                    generator.Queue("type " + name.substr(0, name.find('.')));
                    generator.Queue("key ENTER");
                    coverage.Count(std::string("soak: sample reloaded: ") + sample);
                    ++reloads;
                    // Gives the queued lines another kTrivialEvents events to bring the sample in
                    // before a new attempt.
                    trivialSince = now;
                    return;
                }
            }
            // Neither sample will do in this directory; the next run's Install copies both afresh.
            throw Restart{};
        }
    }

    std::string NextEvent(shell::Program& program, SoakHost& host, const gfx::Screen& screen) {
        const std::uint64_t now = Now(host);
        // Must come before the code below replaces lastClick, so that the screen is seen together
        // with the click given before it.
        coverage.Observe(screen, lastClick);
        // Checks are done only at the main loop, so one that falls due inside a dialog turns on
        // escape mode. escapeSince keeps the event at which the mode began: if that was 5000, the
        // soak fails at 7000 unless a pass was reached.
        if (CheckDue(now)) {
            if (!generator.escape) {
                coverage.Count("soak: escapes to the main loop for a check");
                escapeSince = now;
            }
            generator.escape = true;
            if (now - escapeSince >= kMaxEscape)
                throw Failure("the program did not return to its main loop after " +
                              std::to_string(kMaxEscape) +
                              " presses of ESC and n and button releases");
        }
        std::string line = generator.Next(program);
        if (atMainLoop) {
            backends::Script s = backends::ParseScript(line);
            if (s.Ok() && s.commands.size() == 1) {
                const backends::ScriptCommand& c = s.commands.front();
                int x = -1, y = -1;
                if (c.op == backends::ScriptOp::kClick || c.op == backends::ScriptOp::kDrag) {
                    // Brings clicks off the screen to the nearest position in range, so 700
                    // becomes 631 and -5 becomes 0. After that only a line without a position
                    // leaves x at -1. A drag counts by its first pair of coordinates.
                    x = std::clamp(c.x1, 0, 631);
                    y = std::clamp(c.y1, 0, 341);
                } else if (c.op == backends::ScriptOp::kDown) {
                    x = host.Driver().X();
                    y = host.Driver().Y();
                }
                // A key read by the main loop leaves the pass going: a click given after
                // it is still dispatched by the main loop.
                if (x >= 0) {
                    // The hit test is made before the line is applied, while the page is still the
                    // one the click will meet.
                    lastClick = {program.ctx.ScreenPage, shell::HitTest(program.ctx, x, y),
                                 c.button == 0};
                    coverage.Dispatched(lastClick);
                    // The click may open a dialog, whose clicks are not the main loop's; the next
                    // pass sets the flag again.
                    atMainLoop = false;
                }
            }
        }
        return line;
    }

    // False when the directory is in use for something else: only an earlier replay is
    // replaced.
    bool WriteFailure(const std::string& startModel, const SoakHost& host) {
        const fs::path dir = options.failureDir;
        if (fs::exists(dir) && !fs::exists(dir / kScriptFile) && !fs::is_empty(dir)) return false;
        Install(dir, options.examples, startModel);
        // The log belongs to the current host alone, so it fits the model this run started with
        // and not the one last saved.
        Write(dir / kScriptFile, host.Log());
        Write(dir / "README.txt",
              "Replay (the check at every pass of the main loop):\n"
              "  volink_soak --replay " +
                  dir.string() +
                  " --examples EXAMPLES_DIR\n"
                  "or the program alone:\n"
                  "  cd " +
                  dir.string() + " && VOLINK_DRIVE_C=$PWD volink --headless --script " +
                  kScriptFile + " " + kStartModel +
                  "\n"
                  "The soak that found it (its event stream depends on the check interval\n"
                  "too, as the escapes to the main loop before each check are events):\n"
                  "  volink_soak --seed " +
                  std::to_string(options.seed) + " --events " + std::to_string(options.events) +
                  " --check-every " + std::to_string(options.checkEvery) + "\n");
        return true;
    }

    int Soak() {
        root = fs::temp_directory_path() / ("volink-soak-" + std::to_string(::getpid()));
        const RemovedAtExit removeRoot{root};
        checkDir = root / "check";
        fs::create_directories(checkDir);
        const fs::path segment = root / "c";
        const dos::FileSystem checkFiles(dos::DriveMap{{{'C', checkDir}}});
        std::string startModel = Slurp(options.examples / "CAR.TAV");
        const auto started = std::chrono::steady_clock::now();
        while (base < options.events) {
            // The program may have changed the host's current directory into the last one.
            fs::current_path(root);
            Install(segment, options.examples, startModel);
            groupMode = false;
            gfx::Screen screen;
            gfx::Graphics gr(screen);
            // The host needs its event source before the program exists, and the source needs
            // both. The lambda holds these pointers by reference, so they must be filled in before
            // anything asks the host for an event.
            shell::Program* programPtr = nullptr;
            SoakHost* hostPtr = nullptr;
            SoakHost host([&] { return NextEvent(*programPtr, *hostPtr, screen); });
            hostPtr = &host;
            dos::FileSystem files(dos::DriveMap{{{'C', segment}}});
            input::Mouse mouse(host, files);
            shell::Program program(gr, mouse, host, files);
            programPtr = &program;
            program.BetweenEvents = [&] { AtMainLoop(program, host, checkFiles, files); };
            std::ostringstream programOut;
            std::string reason;
            try {
                shell::RunVolink(program, {kStartModel}, programOut);
                reason = program.Group.GroupMode ? "the group-link run ended (timer, ESC or Update)"
                                                 : "the program ended (EXIT answered y)";
            } catch (const dos::IoError& e) {
                reason = "fatal input/output error " + std::to_string(e.Code()) + ": " + e.what();
            } catch (const Restart&) {
                reason = "no sample left to reload";
            } catch (const Finished&) {
                base += host.Events();
                break;
            } catch (const Failure& f) {
                return Failed(f.what(), startModel, host);
            } catch (const std::exception& e) {
                // Anything else the program throws is a fault of the program.
                return Failed(std::string("unexpected exception: ") + e.what(), startModel, host);
            }
            base += host.Events();
            // A run that uses up the last events is followed by no other, so its end is not
            // counted as a restart.
            if (base < options.events) ++restarts[reason];
            if (!lastSaved.empty()) startModel = lastSaved;
        }
        // A last check at the end when events passed since the previous one is done by the
        // final pass of the next run; the figures count the checks done.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // ru_maxrss is the peak of the whole process, in KiB on Linux, so dividing by 1024 gives
        // MiB: 204800 is printed as 200 MiB.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::uint64_t restartCount = 0;
        for (const auto& [why, n] : restarts)
            restartCount += n;
        out << "seed " << options.seed << "\n"
            << "events " << base << "\n"
            << "checks " << figures.checks << " (intervals compared in " << figures.intervalChecks
            << ")\n"
            << "intervals compared " << figures.intervalsCompared << ", bit-equal to the fresh "
            << "copy with the same bounds " << figures.intervalsExact << ", largest difference "
            << figures.largestDifference << "\n"
            << "cross-checked intervals " << figures.intervalsCrossChecked << ", through the "
            << "engine's other path " << figures.intervalsOtherPath
            << ", largest difference between the two " << figures.largestPathDifference << "\n"
            << "restarts " << restartCount << "\n";
        for (const auto& [why, n] : restarts)
            out << "  " << why << ": " << n << "\n";
        out << "wall time " << seconds << " s, " << static_cast<double>(base) / seconds
            << " events/s\n"
            << "peak RSS " << usage.ru_maxrss / 1024 << " MiB\n"
            << "coverage:\n";
        coverage.Print(out);
        return 0;
    }

    // Prints both counts: with base 12000 and 345 events from this host, the failure is at event
    // 12345, event 345 of its run. The result is 1 whether or not a replay could be written.
    int Failed(const std::string& what, const std::string& startModel, const SoakHost& host) {
        out << "FAILURE seed " << options.seed << " event " << Now(host) << " (event "
            << host.Events() << " of the run started at event " << base << ")\n  " << what << "\n";
        if (WriteFailure(startModel, host))
            out << "  replay written to " << options.failureDir.string() << "\n";
        else
            out << "  no replay written: " << options.failureDir.string() << " holds other files\n";
        return 1;
    }
};

}  // namespace

int RunSoak(const Options& options, std::ostream& out) {
    Run run(options, out);
    return run.Soak();
}

int RunReplay(const Options& options, std::ostream& out) {
    // Made absolute now, because the current directory changes below and the failing model is
    // later copied here.
    const fs::path dir = fs::absolute(options.replay);
    backends::Script script = backends::LoadScript((dir / kScriptFile).string(), nullptr);
    if (!script.Ok()) {
        out << "replay: " << script.error << "\n";
        return 2;
    }
    const fs::path root =
        fs::temp_directory_path() / ("volink-replay-" + std::to_string(::getpid()));
    const RemovedAtExit removeRoot{root};
    const fs::path segment = root / "c";
    fs::create_directories(root / "check");
    Install(segment, options.examples, Slurp(dir / kStartModel));
    fs::current_path(root);
    const dos::FileSystem checkFiles(dos::DriveMap{{{'C', root / "check"}}});
    gfx::Screen screen;
    gfx::Graphics gr(screen);
    backends::HeadlessHost host(screen, std::move(script.commands), kScriptFile);
    dos::FileSystem files(dos::DriveMap{{{'C', segment}}});
    input::Mouse mouse(host, files);
    shell::Program program(gr, mouse, host, files);
    CheckFigures figures;
    std::string failure;
    // A value no script reaches, so the first pass is checked too.
    std::size_t stepsLeft = std::numeric_limits<std::size_t>::max();
    // Unlike the soak's callback this one does not throw: the first failure is kept and the script
    // goes on, with later passes skipping the checks.
    program.BetweenEvents = [&] {
        // Once after each event that reached the main loop.
        if (!failure.empty() || host.StepsLeft() == stepsLeft) return;
        stepsLeft = host.StepsLeft();
        failure = CheckLayout(program.Hierarchy.Layout, *program.Hierarchy.CurrentModel);
        if (!failure.empty()) failure = "layout: " + failure;
        const std::string model = CheckModel(*program.Hierarchy.CurrentModel,
                                             IntervalsKeptCurrent(program.Hierarchy.Layout),
                                             checkFiles, kCheckFile, figures);
        if (failure.empty()) failure = model;
        if (!failure.empty()) {
            // The check file lies under the temporary root and goes with it, so it is copied out;
            // a copy from an earlier replay is overwritten.
            fs::copy_file(root / "check" / kCheckFile, dir / "checked.TAV",
                          fs::copy_options::overwrite_existing);
            failure += " (at the check of pass " + std::to_string(figures.checks) + ", " +
                       std::to_string(host.StepsLeft()) +
                       " script lines left; the model "
                       "checked is checked.TAV)";
        }
    };
    std::ostringstream programOut;
    try {
        // Running out of script lines ends the replay by EndOfInput, which is an ordinary way out
        // and no failure.
        shell::RunVolink(program, {kStartModel}, programOut);
    } catch (const input::EndOfInput&) {
    } catch (const dos::IoError& e) {
        // Printed but not taken as a failure, as the soak too treats such an error as one way for
        // a run to end. The result still depends on the checks.
        out << "replay: fatal input/output error " << e.Code() << "\n";
    } catch (const std::exception& e) {
        if (failure.empty()) failure = std::string("unexpected exception: ") + e.what();
    }
    out << "replay: " << figures.checks << " checks\n";
    if (failure.empty()) return 0;
    out << "replay: " << failure << "\n";
    return 1;
}

}  // namespace soak
