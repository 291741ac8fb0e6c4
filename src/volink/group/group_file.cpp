// Group files: reading, merging with the listing, composing in the list window, writing.

#include "volink/group/group_file.h"

#include "platform/dos/io_error.h"
#include "platform/dos/text_reader.h"
#include "volink/group/path_text.h"
#include "volink/group/update_batch.h"

namespace group {

namespace {

constexpr std::size_t kGroupNameLength = 8;

// Where group files and model files are: the group directory, or the current one.
std::string GroupDirectoryPrefix(const Directories& dirs) {
    return dirs.GroupDirectory.empty() ? std::string() : dirs.GroupDirectory + "\\";
}

// A bare group name: one word without "." that does not start with "-". Blanks around it
// do not count; a text of several words is a converter argument list, not a name (a name
// with a blank would come back from the batch as two).
bool BareGroupName(std::string_view command, std::string& name) {
    const auto first = command.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const std::string_view word = command.substr(first, command.find_last_not_of(' ') + 1 - first);
    if (word.find(' ') != std::string_view::npos) return false;
    const FileArgument arg = SplitFileArgument(word);
    if (!arg.file.empty() || !arg.extension.empty() || arg.prefix.empty() ||
        arg.prefix.front() == '-')
        return false;
    name = arg.prefix;
    return true;
}

}  // namespace

bool IsGroupEntry(std::string_view name) {
    return name.empty() || (name.front() != '@' && name.front() != '-');
}

GroupFileEntries ReadGroupFile(const dos::FileSystem& files, std::string_view dosName) {
    GroupFileEntries result;
    dos::TextReader reader;
    if (!reader.Open(files, dosName)) return result;
    std::string line;
    bool cut = false;
    for (std::size_t lines = 0; lines < kMaxListEntries; ++lines) {
        if (!reader.ReadLine(kMaxGroupEntryLength, line, cut)) return result;
        // An empty line names nothing; kept, it would be written back as a blank line.
        if (line.empty()) continue;
        if (IsGroupEntry(line))
            result.entries.push_back(line);
        else
            result.dropped = true;
    }
    if (reader.ReadLine(kMaxGroupEntryLength, line, cut)) result.tooMany = !reader.AtEnd();
    return result;
}

bool MergeGroupEntries(FileList& list, const std::vector<std::string>& entries) {
    std::vector<bool> matched(entries.size(), false);
    for (FileEntry& listed : list.entries)
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (!matched[j] && SameTextIgnoreCase(listed.name, entries[j])) {
                listed.marked = true;
                matched[j] = true;
            }
    bool allFit = true;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (matched[j]) continue;
        if (list.Full()) {
            allFit = false;
            break;
        }
        list.entries.push_back({entries[j], true});
    }
    return allFit;
}

BrowseRequest GroupRequest(const Directories& dirs, std::string_view name) {
    BrowseRequest request;
    request.title = std::string(name);
    request.directory = GroupDirectoryPrefix(dirs);
    request.pattern = "*.MOD";
    request.dosNamesOnly = true;
    request.mode = ListMode::kGroup;
    request.groupFile = request.directory + request.title;
    return request;
}

FileList BrowseGroupFiles(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name) {
    return BrowseFiles(dialogs, GroupRequest(dirs, name));
}

bool EditGroupFile(ui::Dialogs& dialogs, const Directories& dirs, std::string_view command) {
    std::string name;
    if (!BareGroupName(command, name)) return false;
    const std::string file = name.substr(0, kGroupNameLength) + ".GRP";
    const FileList list = BrowseGroupFiles(dialogs, dirs, file);
    if (list.Count() == 0) {
        dialogs.MessageBox("File " + file + " was not changed.", ui::kPressAnyKey);
        return true;
    }
    dos::ReplacingFile out;
    bool written = out.Open(dialogs.Ctx().files, GroupDirectoryPrefix(dirs) + file);
    // A write that fails (a full disk) is refused like a create that fails: the old group
    // file stays, and the run goes on with the model on the screen.
    try {
        if (written) {
            for (const FileEntry& e : list.entries)
                if (e.marked && IsGroupEntry(e.name)) out.WriteLine(e.name);
            out.Commit();
        }
    } catch (const dos::IoError&) {
        written = false;
    }
    if (!written) dialogs.MessageBox("Access to " + file + " denied.", ui::kPressAnyKey);
    return true;
}

void ShowLogInfo(ui::Dialogs& dialogs, std::string_view currentFileName) {
    if (currentFileName.empty()) {
        ViewTextFile(dialogs, "");
        return;
    }
    ViewTextFile(dialogs, LogNameOf(currentFileName));
}

}  // namespace group
