// The group command and the Timer dialog.

#include "volink/shell/group_command.h"

#include <string>
#include <string_view>
#include <utility>

#include "volink/group/directories.h"
#include "volink/group/path_text.h"
#include "volink/group/update_batch.h"
#include "volink/shell/command_line_args.h"
#include "volink/shell/command_line_box.h"

namespace shell {

namespace {

constexpr std::size_t kMaxOption = 5;

void DirectoryCommand(ui::Dialogs& dialogs, group::Directories& dirs, std::string_view command) {
    group::SetGroupDirectory(dialogs, dirs, command);
    // Offers a new directory that does not exist for creation; the answer changes nothing
    // here.
    group::CheckDirectories(dialogs, dirs);
}

// "/d", "/r", "/p", "/e": the character after the slash, in lower case only.
void SlashCommand(ui::Dialogs& dialogs, group::Directories& dirs, GroupLink& groupLink,
                  const std::string& s) {
    const char what = s.size() >= 2 ? s[1] : '\0';
    switch (what) {
        case 'd':
            DirectoryCommand(dialogs, dirs, s);
            break;
        case 'r': {
            const std::int16_t v = ParseRate(dialogs, s, 3);
            if (v == 0) break;
            if (groupLink.UpdateRate != 0)
                groupLink.UpdateRate = v;
            else
                groupLink.PausedRate = v;
            break;
        }
        case 'p':
            std::swap(groupLink.UpdateRate, groupLink.PausedRate);
            break;
        case 'e':
            groupLink.GroupMode = false;
            break;
        default:
            dialogs.MessageBox("Undefined sequence.", ui::kPressAnyKey);
            break;
    }
}

// A converter option replaces the options of the group parameters and keeps their file.
std::string WithOption(ui::Dialogs& dialogs, const GroupLink& groupLink, std::string s) {
    if (s.size() > kMaxOption) {
        s.resize(kMaxOption);
        dialogs.MessageBox("Warning: Suspicious parameter (too long).", ui::kPressAnyKey);
    }
    const group::FileArgument current = group::SplitFileArgument(groupLink.GroupParams);
    if (s == "-") return current.file;
    if (!current.file.empty()) s += ' ';
    return s + current.file;
}

// A group name replaces the file of the group parameters and keeps their options.
std::string WithGroup(const GroupLink& groupLink, std::string s) {
    const group::FileArgument typed = group::SplitFileArgument(s);
    if (typed.file.empty() && typed.extension.empty() && !typed.prefix.empty()) s += ".GRP";
    group::FileArgument current = group::SplitFileArgument(groupLink.GroupParams);
    if (current.file.empty() && !current.prefix.empty()) current.prefix += ' ';
    return current.prefix + s;
}

}  // namespace

void GroupCommand(ui::Dialogs& dialogs, group::Directories& dirs, GroupLink& groupLink) {
    const CommandLineResult typed =
        CommandLineBox(dialogs, dirs, kGroupMode, groupLink.GroupParams);
    const std::string_view t = typed.text;
    if (t.empty()) return;
    if (t[0] == '/') {
        SlashCommand(dialogs, dirs, groupLink, typed.text);
        return;
    }
    if (t[0] == '\\' || (t.size() >= 2 && t[1] == ':')) {
        DirectoryCommand(dialogs, dirs, "/d" + typed.text);
        return;
    }
    const std::string s =
        t[0] == '-' ? WithOption(dialogs, groupLink, typed.text) : WithGroup(groupLink, typed.text);
    // "-" on parameters without a file leaves nothing to convert; switched on, the cycle
    // would restart in normal mode with three parameters and stop without a word.
    if (s.empty()) return;
    if (!group::WriteUpdateBatch(dialogs, dirs, s, groupLink.UpdateRate, groupLink.PausedRate))
        return;
    groupLink.GroupMode = true;
    groupLink.GroupParams = s.substr(0, kMaxGroupParamsLength);
}

void AskUpdateRate(ui::Dialogs& dialogs, std::int16_t& rate) {
    const int key = dialogs.MessageBox(
        "Give updating rate (" + std::to_string(rate) + ") in multiples of 10 seconds.",
        "Give a number between 1 and 5 or press ESC.");
    if (key >= '1' && key <= '5') {
        const std::string tens{static_cast<char>(key), '0'};
        rate = ParseRate(dialogs, tens, 1);
    } else if (key != ui::kKeyEsc) {
        dialogs.MessageBox("Updating rate was not changed from " + std::to_string(rate) + "!",
                           ui::kPressAnyKey);
    }
}

}  // namespace shell
