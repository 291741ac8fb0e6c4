// The installation itself: the check of the source directory, the copies and TAVGROUP.INI.

#include <optional>

#include "platform/dos/environment.h"
#include "platform/dos/io_error.h"
#include "platform/dos/text_reader.h"
#include "volnkins/installer.h"

namespace volnkins {

namespace {

constexpr std::string_view kListFile = "VOLNKINS.INI";
constexpr std::string_view kSettingsFile = "TAVGROUP.INI";

// A name the copy command can take as one word and the table can hold whole. A longer
// name would be cut into another file's name or none; a blank or control character
// would split the command line.
bool Copyable(std::string_view name) {
    if (name.size() > kMaxFileName) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

}  // namespace

std::string Installer::InstallTarget() const {
    if (!InstallDir.empty() && InstallDir.back() == ':') return InstallDir + "\\";
    return InstallDir;
}

std::string Installer::Install() {
    Result = !InstallDir.empty() && CopyAndPrepare();
    if (Result) {
        std::string installCopy = InstallDir, groupCopy = GroupDir;
        if (GroupDir.empty() || (SplitDrive(installCopy).empty() && !SplitDrive(groupCopy).empty()))
            GroupDir = InstallDir;

        const std::string target = InstallTarget();
        std::string path = target;
        const std::string drive = SplitDrive(path);
        if (!files_.ChangeDirectory(target) || (!drive.empty() && !files_.ChangeDrive(drive[0]))) {
            console_.NewLine();
            console_.Write("Unable to create directory '" + InstallDir + "'.");
            console_.NewLine();
            console_.NewLine();
            Result = false;
        }
    }
    if (Result) {
        dos::ReplacingFile settings;
        bool written = settings.Open(files_, kSettingsFile);
        if (written) {
            // A failing write is the same refusal to the user as a failing create: the old
            // file stays as it was.
            try {
                settings.WriteLine(InstallDir);
                settings.WriteLine(GroupDir);
                settings.Commit();
            } catch (const dos::IoError&) {
                written = false;
            }
        }
        if (!written) {
            console_.NewLine();
            console_.Write("Access to '" + std::string(kSettingsFile) + "' denied.");
            console_.NewLine();
            console_.NewLine();
            Result = false;
        }
    }
    LineEnds(2);
    return Result ? "VOLINK was installed to '" + InstallDir + "'." : "VOLINK was NOT installed.";
}

bool Installer::CopyAndPrepare() {
    // The current directory is in the form InstallTarget gives: a drive's root with its
    // backslash ("C:\" for "C:"), any other directory without a trailing one.
    if (SameDirectory(InstallTarget(), files_.CurrentDirectory())) return true;
    if (!ReadNecessaryFiles()) return false;
    ListDirectoryFiles();
    if (!NecessaryFiles.AllFlagged()) {
        ListUnflagged("The following files are missing:", NecessaryFiles);
        return false;
    }
    AskAboutExtras();
    LineEnds(3);
    if (!MakeInstallDirectory()) return false;
    Result = true;
    CopyFiles();
    return Result;
}

bool Installer::ReadNecessaryFiles() {
    dos::TextReader list;
    if (!list.Open(files_, kListFile)) {
        console_.Write("File " + std::string(kListFile) + " not found.");
        console_.NewLine();
        return false;
    }
    NecessaryFiles.entries.clear();
    std::string line;
    bool cut = false;
    while (NecessaryFiles.entries.size() < kMaxTableEntries &&
           list.ReadLine(kMaxInputLine, line, cut)) {
        if (line.empty()) continue;
        NecessaryFiles.entries.push_back({line.substr(0, kMaxFileName), false});
    }
    list.Close();
    return true;
}

void Installer::ListDirectoryFiles() {
    DirectoryFiles.entries.clear();
    for (const std::string& name : files_.FindFiles("*.*")) {
        if (!Copyable(name)) continue;
        if (DirectoryFiles.entries.size() == kMaxTableEntries) DirectoryFiles.entries.pop_back();
        DirectoryFiles.entries.push_back({name, false});
        for (InstallEntry& necessary : NecessaryFiles.entries) {
            if (necessary.flag || !SameName(necessary.name, name)) continue;
            necessary.flag = true;
            DirectoryFiles.entries.back().flag = true;
        }
    }
}

void Installer::AskAboutExtras() {
    CopyExtras = false;
    if (DirectoryFiles.entries.size() == kMaxTableEntries) {
        console_.Write("There are too many extra files to be copied.");
        console_.NewLine();
        console_.Write("Can copy only the necessary files.");
        console_.NewLine();
    } else if (!DirectoryFiles.AllFlagged()) {
        ListUnflagged("The following files are not necessary:", DirectoryFiles);
        console_.NewLine();
        CopyExtras = AskYesNo("Do you want them to be copied to VOLINK directory");
    }
}

bool Installer::MakeInstallDirectory() {
    if (files_.MakeDirectory(InstallTarget())) return true;
    console_.Write("Directory '" + InstallDir + "' already exists or can not create.");
    console_.NewLine();
    const bool go = AskYesNo("Do you want to continue with installing");
    LineEnds(2);
    return go;
}

void Installer::CopyFiles() {
    console_.Write("Copying necessary files:");
    console_.NewLine();
    console_.NewLine();
    for (const InstallEntry& e : NecessaryFiles.entries)
        CopyOne(e.name);
    if (!CopyExtras) return;
    LineEnds(2);
    console_.Write("Copying extra files:");
    console_.NewLine();
    console_.NewLine();
    for (const InstallEntry& e : DirectoryFiles.entries)
        if (!e.flag) CopyOne(e.name);
}

void Installer::CopyOne(const std::string& name) {
    const std::string command = ("copy " + name + " " + InstallTarget()).substr(0, kMaxCommand);
    console_.Write(name);
    // A name that reaches the output column keeps its end: the output follows a blank.
    if (console_.WhereX() < kCopyOutputColumn)
        console_.GotoXY(kCopyOutputColumn, console_.WhereY());
    else
        console_.Write(" ");

    const std::string comspec = dos::GetEnv("COMSPEC");
    std::optional<std::filesystem::path> interpreter =
        comspec.empty() ? std::optional(defaultInterpreter_) : files_.Resolve(comspec);
    dos::ProcessOutcome outcome{dos::ProcessOutcome::Status::kNotStarted, 0};
    std::string output;
    if (interpreter && !interpreter->empty()) {
        dos::ProcessRequest request;
        request.program = *interpreter;
        request.arguments = {"/C", command};
        request.capturedOutput = &output;
        console_.Flush();
        outcome = runner_.Run(request);
    }
    if (outcome.status != dos::ProcessOutcome::Status::kNotStarted) ShowInterpreterOutput(output);
    // The copy's own report is not enough: a copy that failed must not end in "installed".
    if (outcome.status != dos::ProcessOutcome::Status::kExited || outcome.code != 0) {
        console_.Write("Failed to copy file " + name);
        console_.NewLine();
        Result = false;
    }
}

void Installer::ShowInterpreterOutput(std::string_view output) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] != '\n') continue;
        std::size_t end = i;
        if (end > start && output[end - 1] == '\r') --end;
        console_.Write(output.substr(start, end - start));
        console_.NewLine();
        start = i + 1;
    }
    console_.Write(output.substr(start));
    // The next file's name starts a line of its own, whatever the interpreter printed.
    if (start < output.size() || output.empty()) console_.NewLine();
}

}  // namespace volnkins
