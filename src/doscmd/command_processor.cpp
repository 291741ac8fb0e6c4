#include "doscmd/command_processor.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "doscmd/pending_file.h"
#include "doscmd/program_lookup.h"

namespace doscmd {
namespace {

using Kind = BatchCommand::Kind;

constexpr int kFailure = 1;
constexpr int kSignalBase = 128;
constexpr int kMaxIdleHandovers = 100;

bool HasExtension(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/:");
    std::string_view leaf = cut == std::string_view::npos ? name : name.substr(cut + 1);
    return leaf.find('.') != std::string_view::npos;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string InvalidDrive(char letter) {
    return std::string("Invalid drive ") + letter + ": (no VOLINK_DRIVE_" + letter + " mapping)";
}

// An editor that saves UTF-8 may put a byte-order mark before the first line.
std::string_view SkipByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

// A line as echoed: control bytes in caret notation ("^[" for ESC), so that a line the
// parser refuses cannot move the cursor or clear the screen of whoever watches.
std::string Printable(std::string_view line) {
    std::string out;
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) {
            out += '^';
            out += static_cast<char>(u ^ 0x40);
        } else {
            out += c;
        }
    }
    return out;
}

// A "> FILE" redirection's file while its program runs.
struct PendingOutput {
    PendingFile pending;  // what the program writes, until it takes FILE's place
    bool targetExisted = false;
};

// Points the request's standard output where the redirection says: NUL to /dev/null,
// ">> FILE" to FILE itself, "> FILE" to a pending file beside FILE. The note that refuses
// the line when FILE cannot be made, else empty.
std::string DirectOutput(dos::FileSystem& files, const OutputRedirect& output,
                         dos::ProcessRequest& request, PendingOutput& replaced) {
    if (output.discard) {
        request.standardOutput = "/dev/null";
        return {};
    }
    const std::optional<std::filesystem::path> host =
        dos::HasWildcards(output.target) ? std::nullopt : files.ResolveForCreate(output.target);
    if (!host)
        return "line refused: cannot create the output file " + output.target + " (path not found)";
    if (output.append) {
        request.standardOutput = *host;
        request.appendOutput = true;
        return {};
    }
    std::error_code ec;
    replaced.targetExisted = std::filesystem::exists(*host, ec);
    if (!replaced.pending.Create(*host))
        return "line refused: cannot create the output file " + output.target;
    request.standardOutput = replaced.pending.TempPath();
    return {};
}

// How a program's run ends its line.
struct RunEnd {
    bool ran = false;  // it started: it counts as a program run
    int status = kFailure;
    std::string why;  // ran: how it ended, for a note on output that is not kept; else the note
};

RunEnd EndOfRun(const dos::ProcessOutcome& outcome, const BatchCommand& command) {
    using Status = dos::ProcessOutcome::Status;
    switch (outcome.status) {
        case Status::kExited:
            return {true, outcome.code,
                    outcome.code == 0 ? "it wrote nothing"
                                      : "exit code " + std::to_string(outcome.code)};
        case Status::kKilled:
            return {true, kSignalBase + outcome.code,
                    "ended by signal " + std::to_string(outcome.code)};
        case Status::kNotStarted:
            return {false, kFailure,
                    "cannot run " + command.program + ": " + std::strerror(outcome.code)};
        case Status::kOutputNotCreated:
            return {false, kFailure,
                    "cannot create the output file " + command.output->target + ": " +
                        std::strerror(outcome.code)};
    }
    return {};
}

struct LineOutcome {
    int status;
    std::string note;  // empty: nothing to say
};

// "> FILE" after its program ran: FILE is replaced only with the output of a program that
// exited with 0 and wrote something. A failed or killed program's output may be cut short,
// and a converter that finds none of its files succeeds with nothing: either would wipe the
// last good merge that the cycle's restart shows. The old file then stays as it was; with
// no old file an empty one is made (never the partial output), so that whoever reads it
// finds one.
LineOutcome SettleReplacedOutput(const BatchCommand& command, const dos::ProcessOutcome& outcome,
                                 const RunEnd& end, PendingOutput& replaced) {
    const std::string& target = command.output->target;
    const bool keep = outcome.status == dos::ProcessOutcome::Status::kExited && end.status == 0 &&
                      replaced.pending.Size() > 0;
    if (!keep && replaced.targetExisted)
        return {end.status, "the output of " + command.program + " is not kept (" + end.why +
                                "); " + target + " stays as it was"};
    if (!keep && !replaced.pending.Clear())
        return {kFailure, "cannot empty the output file " + target};
    if (!replaced.pending.Commit()) return {kFailure, "cannot replace " + target};
    return {end.status, {}};
}

}  // namespace

CommandProcessor::CommandProcessor(dos::FileSystem& files, dos::ProcessRunner& runner,
                                   std::filesystem::path installDir, std::ostream& out,
                                   std::ostream& err)
    : files_(files), runner_(runner), installDir_(std::move(installDir)), out_(out), err_(err) {}

void CommandProcessor::Note(const Place& place, std::string_view message) {
    out_.flush();
    err_ << "doscmd: " << place.batch << " line " << place.line << ": " << message << '\n';
    err_.flush();
}

int CommandProcessor::RunBatch(std::string_view dosName) {
    std::string batch(dosName);
    if (!files_.FileExists(batch) && !HasExtension(batch) && files_.FileExists(batch + ".BAT"))
        batch += ".BAT";
    // The whole file is read before its first line runs: a program of the batch that
    // rewrites it (volink rewrites TAVCONV.BAT) cannot make it run a mixture of both.
    std::optional<std::string> text =
        files_.FileExists(batch) ? files_.ReadFile(batch) : std::nullopt;
    if (!text) {
        err_ << "doscmd: Bad command or file name - " << dosName << '\n';
        return kFailure;
    }
    std::vector<std::string> lines = dos::SplitLines(SkipByteOrderMark(*text));
    int status = 0;
    int idleHandovers = 0;
    long runsAtHandover = programsRun_;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsBlankLine(line)) continue;
        BatchCommand command = ParseBatchLine(line);
        if (echo_ && !command.quiet) out_ << Printable(line) << '\n';
        std::string next;
        status = Execute(command, Place{batch, i + 1}, status, next);
        if (!next.empty()) {
            // Batches that hand over to each other without ever running a program would
            // spin for good; DOS waited for Ctrl+C, a cycle runner has nobody to press it.
            idleHandovers = programsRun_ == runsAtHandover ? idleHandovers + 1 : 0;
            runsAtHandover = programsRun_;
            if (idleHandovers > kMaxIdleHandovers) {
                Note(Place{batch, i + 1},
                     "batch files hand over to each other without running a program; stopped");
                return kFailure;
            }
            std::optional<std::string> chained = files_.ReadFile(next);
            if (!chained) {
                Note(Place{batch, i + 1}, "Batch file missing - " + next);
                return kFailure;
            }
            batch = next;
            lines = dos::SplitLines(SkipByteOrderMark(*chained));
            i = static_cast<std::size_t>(-1);  // the loop's increment starts at its first line
        }
    }
    out_.flush();
    return status;
}

int CommandProcessor::Execute(const BatchCommand& command, const Place& place, int status,
                              std::string& nextBatch) {
    switch (command.kind) {
        case Kind::kNothing:
            return status;
        case Kind::kEchoOff:
            echo_ = false;
            return status;
        case Kind::kEchoOn:
            echo_ = true;
            return status;
        case Kind::kEchoState:
            out_ << (echo_ ? "ECHO is on" : "ECHO is off") << '\n';
            return status;
        case Kind::kEchoText:
            out_ << command.text << '\n';
            return status;
        case Kind::kDrive:
            if (files_.ChangeDrive(command.drive)) return status;
            Note(place, InvalidDrive(command.drive));
            return kFailure;
        case Kind::kShowDirectory: {
            std::optional<std::string> dir = command.drive
                                                 ? files_.CurrentDirectoryOf(command.drive)
                                                 : files_.CurrentDirectory();
            if (!dir) {
                Note(place, InvalidDrive(command.drive));
                return kFailure;
            }
            out_ << *dir << '\n';
            return status;
        }
        case Kind::kChangeDirectory:
            if (files_.ChangeDirectory(command.text)) return status;
            Note(place, "Invalid directory");
            return kFailure;
        case Kind::kProgram: {
            int ran = RunProgram(command, place, nextBatch);
            return nextBatch.empty() ? ran : status;  // handing over runs nothing yet
        }
        case Kind::kRefused:
            Note(place, "line refused: " + command.reason);
            return kFailure;
    }
    return kFailure;
}

int CommandProcessor::RunProgram(const BatchCommand& command, const Place& place,
                                 std::string& nextBatch) {
    const ProgramLookup found = FindProgram(files_, command.program, installDir_);
    if (found.kind == ProgramLookup::Kind::kNotFound) {
        Note(place, "Bad command or file name - " + command.program);
        return kFailure;
    }
    if (found.kind == ProgramLookup::Kind::kBatch) {
        if (command.output) {
            Note(place, "line refused: the output of a batch file cannot be redirected");
            return kFailure;
        }
        nextBatch = found.dosName;
        return kFailure;
    }

    dos::ProcessRequest request;
    request.program = found.host;
    request.arguments = command.arguments;
    request.workingDirectory = files_.Resolve(files_.CurrentDirectory());
    PendingOutput replaced;
    if (command.output) {
        if (const std::string refused = DirectOutput(files_, *command.output, request, replaced);
            !refused.empty()) {
            Note(place, refused);
            return kFailure;
        }
    }

    out_.flush();
    const dos::ProcessOutcome outcome = runner_.Run(request);
    const RunEnd end = EndOfRun(outcome, command);
    if (!end.ran) {
        Note(place, end.why);
        return kFailure;
    }
    // Only a program that ran counts for the hand-over guard: one that cannot start would
    // otherwise let "notexec" and a batch handing over to itself spin for good.
    ++programsRun_;
    if (!command.output || command.output->append || command.output->discard) return end.status;
    const LineOutcome settled = SettleReplacedOutput(command, outcome, end, replaced);
    if (!settled.note.empty()) Note(place, settled.note);
    return settled.status;
}

int CommandProcessor::RunCommand(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& w : words)
        joined += w + ' ';
    std::vector<std::string> split = SplitWords(joined);
    if (split.size() == 3 && LowerText(split[0]) == "copy") return Copy(split[1], split[2]);
    err_ << "doscmd: only \"copy NAME DIR\" can be run with /C\n";
    return kFailure;
}

int CommandProcessor::Copy(std::string_view source, std::string_view dir) {
    std::optional<std::filesystem::path> from =
        files_.FileExists(source) ? files_.Resolve(source) : std::nullopt;
    if (!from) {
        err_ << "File not found - " << source << '\n';
        return kFailure;
    }
    if (!files_.DirectoryExists(dir)) {
        err_ << "Invalid directory - " << dir << '\n';
        return kFailure;
    }
    std::string targetName(dir);
    if (!targetName.empty() && targetName.back() != '\\' && targetName.back() != '/' &&
        targetName.back() != ':')
        targetName += '\\';
    targetName += from->filename().string();
    std::optional<std::filesystem::path> to = files_.ResolveForCreate(targetName);
    if (!to) {
        err_ << "Invalid directory - " << dir << '\n';
        return kFailure;
    }
    std::error_code ec;
    if (std::filesystem::equivalent(*from, *to, ec)) {
        err_ << "File cannot be copied onto itself\n";
        out_ << "        0 file(s) copied\n";
        return kFailure;
    }
    std::optional<std::string> content = files_.ReadFile(source);
    struct stat st;
    // A new copy keeps the source's permission bits (less the umask), so that an installed
    // program stays executable.
    mode_t mode = stat(from->c_str(), &st) == 0 ? (st.st_mode & 0777) : 0666;
    PendingFile pending;
    if (!content || !pending.Create(*to, mode) || !pending.Write(*content) || !pending.Commit()) {
        err_ << "Cannot copy " << source << " to " << dir << '\n';
        out_ << "        0 file(s) copied\n";
        return kFailure;
    }
    out_ << "        1 file(s) copied\n";
    return 0;
}

}  // namespace doscmd
