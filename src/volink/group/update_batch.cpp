// TAVCONV.BAT, the batch that converts the group and starts volink again, and the group
// log written beside a model saved in group-link mode.

#include "volink/group/update_batch.h"

#include <filesystem>
#include <system_error>

#include "platform/dos/environment.h"
#include "platform/dos/io_error.h"
#include "volink/group/path_text.h"

namespace group {

namespace {

constexpr std::size_t kMaxParams = 80;
constexpr std::size_t kMaxEnvValue = 80;

std::string Cut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
}

std::string EnvOr(std::string_view name, std::string_view fallback) {
    std::string value = Cut(dos::GetEnv(name), kMaxEnvValue);
    return value.empty() ? std::string(fallback) : value;
}

// Drive and path of a stored directory; "." stands for a directory that is not set.
void DriveAndPath(const std::string& dir, std::string& drive, std::string& path) {
    drive.clear();
    if (dir.empty()) {
        path = ".";
        return;
    }
    path = dir;
    SplitDrive(path, drive);
}

// A line break or an end-of-file mark inside a line would make the command processor run
// a line nobody typed, or stop reading the batch early.
bool BreaksBatchLine(std::string_view line) {
    return line.find_first_of("\r\n\x1A") != std::string_view::npos;
}

// Opens a file to replace; one that cannot be created is a fatal error, as for models.
void OpenOrFail(dos::ReplacingFile& out, const dos::FileSystem& files, std::string_view name) {
    if (out.Open(files, name)) return;
    const int code = files.ResolveForCreate(name) ? dos::kAccessDenied : dos::kPathNotFound;
    throw dos::IoError(code, std::string(name));
}

// True when the name is the converter's report, by its text or by the file it names.
bool IsGroupReport(const dos::FileSystem& files, std::string_view name) {
    if (SameTextIgnoreCase(name, kGroupReport)) return true;
    const auto target = files.Resolve(name);
    const auto report = files.Resolve(kGroupReport);
    if (!target || !report) return false;
    std::error_code ec;
    return std::filesystem::equivalent(*target, *report, ec);
}

}  // namespace

bool BatchCarries(std::string_view params) {
    for (const char c : params) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || std::string_view("<>|%").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string LogNameOf(std::string_view modelName) {
    modelName = modelName.substr(0, kMaxParams);
    // A name shorter than three characters is replaced whole: nothing before its start.
    const std::size_t keep = modelName.size() < 3 ? 0 : modelName.size() - 3;
    return std::string(modelName.substr(0, keep)) + "LOG";
}

BatchEnvironment BatchEnvironment::FromEnvironment() {
    BatchEnvironment env;
    env.restartCommand = EnvOr("TAVALBAT", env.restartCommand);
    env.converter = EnvOr("TAVCVEXE", env.converter);
    return env;
}

std::optional<std::vector<std::string>> UpdateBatchLines(const Directories& dirs,
                                                         std::string_view params, int rate,
                                                         int pausedRate,
                                                         const BatchEnvironment& env) {
    const std::string cutParams = Cut(params, kMaxParams);
    if (!BatchCarries(cutParams) || !BatchCarries(dirs.VolinkDirectory) ||
        !BatchCarries(dirs.GroupDirectory))
        return std::nullopt;
    std::string dv, pv, dg, pg;
    DriveAndPath(dirs.VolinkDirectory, dv, pv);
    DriveAndPath(dirs.GroupDirectory, dg, pg);
    const FileArgument arg = SplitFileArgument(cutParams);

    const std::string volink = dv + pv + "\\";
    const bool groupFile = arg.extension == "GRP" || arg.extension == "grp";
    const std::string converterLine = volink + env.converter + " " + arg.prefix + "-r" + volink +
                                      std::string(kGroupReport) + " " + (groupFile ? "@" : "") +
                                      arg.file + " " + "> " + volink + std::string(kGroupModel);
    const std::string restartLine = env.restartCommand + " " + std::string(kGroupModel) + " " +
                                    std::to_string(rate) + " " + std::to_string(pausedRate) + " " +
                                    cutParams;
    if (converterLine.size() > kMaxBatchLine || restartLine.size() > kMaxBatchLine)
        return std::nullopt;

    // An unset path is the drive's root only for changing into it; the converter's paths
    // above keep it empty ("C:" + "\" + "VO2TAV").
    if (pv.empty()) pv = "\\";
    if (pg.empty()) pg = "\\";
    std::vector<std::string> lines{"@echo off", dg,         "cd " + pg, converterLine,
                                   dv,          "cd " + pv, restartLine};
    for (const std::string& line : lines)
        if (BreaksBatchLine(line)) return std::nullopt;
    return lines;
}

bool WriteUpdateBatch(ui::Dialogs& dialogs, const Directories& dirs, std::string_view params,
                      int rate, int pausedRate) {
    // Refused here rather than by the command processor, whose explanation nobody at the
    // window would see while the group never refreshed.
    // The directories come from TAVGROUP.INI, which a hand may have edited.
    if (!BatchCarries(Cut(params, kMaxParams)) || !BatchCarries(dirs.VolinkDirectory) ||
        !BatchCarries(dirs.GroupDirectory)) {
        dialogs.MessageBox("Argument rejected (illegal character).", ui::kPressAnyKey);
        return false;
    }
    const auto lines =
        UpdateBatchLines(dirs, params, rate, pausedRate, BatchEnvironment::FromEnvironment());
    if (!lines) {
        dialogs.MessageBox("Argument rejected (too long).", ui::kPressAnyKey);
        return false;
    }
    const dos::FileSystem& files = dialogs.Ctx().files;
    dos::ReplacingFile out;
    OpenOrFail(out, files, kUpdateBatch);
    for (const std::string& line : *lines)
        out.WriteLine(line);
    out.Commit();
    return true;
}

void ClearUpdateBatch(dos::FileSystem& files) {
    dos::ReplacingFile out;
    OpenOrFail(out, files, kUpdateBatch);
    out.Commit();
}

void WriteGroupLog(ui::Dialogs& dialogs, const Directories& dirs, std::string_view params,
                   std::string_view savedName) {
    const dos::FileSystem& files = dialogs.Ctx().files;
    const std::string logName = LogNameOf(savedName);
    if (IsGroupReport(files, logName)) {
        dialogs.MessageBox("No logfile written (illegal file name).", ui::kPressAnyKey);
        return;
    }
    // Copied into a file beside the model: a planted link must not bring another file in.
    const std::optional<std::string> report =
        files.ReadFile(kGroupReport, dos::FileSystem::Links::kOwnOnly);
    if (!report) {
        dialogs.MessageBox("Update before you SAVE in group linking mode.", ui::kPressAnyKey);
        return;
    }
    dos::ReplacingFile out;
    OpenOrFail(out, files, logName);
    out.WriteLine("group directory:");
    out.WriteLine(dirs.GroupDirectory);
    out.WriteLine("group linking filter:");
    out.WriteLine(Cut(params, kMaxParams));
    out.WriteLine("");
    out.WriteLine("VO2TAV group linking comments:");
    out.Write(*report);
    out.Commit();
}

}  // namespace group
