// The installer's dialogue: the banner, the questions, the lists and the help.

#include "volnkins/installer.h"

#include <utility>

#include "platform/dos/path_rules.h"
#include "platform/dos/text_reader.h"

namespace volnkins {

namespace {

constexpr char kHorizontalLine = '\xC4';  // code page 437
constexpr std::string_view kTitle = "VOLNKINS  \xC4  VOLiNK INStall utility";
constexpr std::string_view kHint = "Type '?' for HELP.";
constexpr std::string_view kHelpFile = "VOLNKINS.HLP";
constexpr int kHelpPage = 25;
constexpr int kListColumns[] = {1, 20, 40, 60};

}  // namespace

// An empty table counts as fully flagged, so an empty directory list raises no question about
// extras.
bool InstallTable::AllFlagged() const {
    for (const InstallEntry& e : entries)
        if (!e.flag) return false;
    return true;
}

Installer::Installer(terminal::Console& console, dos::FileSystem& files, dos::ProcessRunner& runner,
                     std::filesystem::path defaultInterpreter)
    : console_(console),
      files_(files),
      runner_(runner),
      defaultInterpreter_(std::move(defaultInterpreter)) {}

void Installer::LineEnds(int count) {
    for (int i = 0; i < count; ++i)
        console_.NewLine();
}

void Installer::DrawBanner() {
    const std::string line(terminal::kColumns, kHorizontalLine);
    console_.ClearScreen();
    console_.Write(line);
    console_.NewLine();
    console_.Write(std::string((terminal::kColumns - kTitle.size()) / 2, ' '));
    console_.Write(kTitle);
    console_.NewLine();
    console_.NewLine();
    console_.Write(line);
    console_.NewLine();
    console_.NewLine();
}

// Writes on the bottom row and puts the cursor back, so the dialogue goes on where it was.
void Installer::ShowHint(std::string_view text) {
    const int x = console_.WhereX(), y = console_.WhereY();
    console_.GotoXY(1, terminal::kRows);
    console_.Write(text);
    console_.GotoXY(x, y);
}

// Asks for both directories, then installs on a yes; a no goes straight to the exit prompt. A '?'
// at the first question leads to the help, after which the banner and the question are drawn anew
// because the help clears the screen.
void Installer::Run() {
    std::string answer;
    for (;;) {
        DrawBanner();
        ShowHint(kHint);
        do {
            console_.NewLine();
            console_.NewLine();
            console_.Write("In what directory do you want to install VOLINK? ");
            console_.NewLine();
            answer = terminal::ReadLine(console_, kMaxInputLine);
        } while (answer != "?" && !AcceptsDirectory(answer));
        if (answer != "?") break;
        ShowHelp();
    }
    // 20 blanks cover the 18 characters of the hint: from here on '?' no longer opens the help.
    ShowHint(std::string(20, ' '));
    InstallDir = answer.substr(0, dos::kMaxDirectoryLength);

    do {
        LineEnds(2);
        console_.Write("Give the group directory (optional):");
        console_.NewLine();
        answer = terminal::ReadLine(console_, kMaxInputLine);
    } while (!AcceptsDirectory(answer));
    // May be empty: Install then uses the install directory for the group as well.
    GroupDir = answer.substr(0, dos::kMaxDirectoryLength);

    LineEnds(3);
    if (AskYesNo("Do you want to continue with installing")) {
        console_.ClearScreen();
        console_.Write(Install());
        console_.NewLine();
    }
    LineEnds(3);
    console_.Write("Press any key to exit VOLNKINS.");
    console_.Flush();
    console_.ReadKey();
    console_.ClearScreen();
    console_.Flush();
}

// Takes only a lower-case y or n; other keys are ignored without a message and the wait goes on.
// The flush puts the question on the screen before the wait.
bool Installer::AskYesNo(std::string_view question) {
    console_.Write(question);
    console_.Write(" (y/n)?");
    console_.Flush();
    for (;;) {
        const int key = console_.ReadKey();
        if (key == 'y') return true;
        if (key == 'n') return false;
    }
}

bool Installer::CheckDirectory(std::string& text) {
    return dos::IsValidDirName(text);
}

// Blanks are refused because CopyOne puts the install directory into a copy command, where a blank
// would split it. ShowHelp uses CheckDirectory alone, as its directory goes into no command.
bool Installer::AcceptsDirectory(std::string& text) {
    return text.find(' ') == std::string::npos && CheckDirectory(text);
}

std::string Installer::SplitDrive(std::string& text) {
    std::string drive;
    dos::SplitDrive(text, drive);
    return drive;
}

bool Installer::SameName(std::string_view a, std::string_view b) {
    return dos::SameTextIgnoreCase(a, b);
}

bool Installer::SameDirectory(std::string_view a, std::string_view b) {
    return dos::SameDirectory(a, b);
}

void Installer::ListUnflagged(std::string_view title, const InstallTable& table) {
    console_.Write(title);
    console_.NewLine();
    console_.NewLine();
    int shown = 0;
    for (const InstallEntry& e : table.entries) {
        if (e.flag) continue;
        // Four names to a row: the fifth unflagged one has shown = 4, and 4 % 4 = 0 takes it to
        // column 1 of the row begun after the fourth.
        const int column = kListColumns[shown % 4];
        if (column > 1) {
            // A long name before it keeps its last characters: the next one follows it
            // after a blank instead of overwriting it.
            if (console_.WhereX() < column)
                console_.GotoXY(column, console_.WhereY());
            else
                console_.Write(" ");
        }
        console_.Write(e.name);
        if (++shown % 4 == 0) console_.NewLine();
    }
    console_.NewLine();
}

// Tries the help file until it opens or the user gives an empty directory. HelpDirectory keeps the
// last answer, so a later '?' looks there first.
void Installer::ShowHelp() {
    for (;;) {
        console_.ClearScreen();
        dos::TextReader help;
        if (help.Open(files_, HelpDirectory + "\\" + std::string(kHelpFile))) {
            int count = 0;
            std::string line;
            bool cut = false;
            while (help.ReadLine(kMaxInputLine, line, cut)) {
                ++count;
                console_.Write(line);
                if (count >= kHelpPage) {
                    console_.Flush();
                    // A blank sets the count to 24, so one more line reaches 25 and pauses again;
                    // another key sets it to 0 and lets 25 lines through.
                    count = console_.ReadKey() == ' ' ? kHelpPage - 1 : 0;
                }
                console_.NewLine();
            }
            // The end of the file waits for a key too, so the last lines can be read before Run
            // redraws the screen.
            console_.GotoXY(terminal::kColumns, terminal::kRows);
            console_.Flush();
            console_.ReadKey();
            return;
        }
        console_.Write("Help file '" + std::string(kHelpFile) + "' not found.");
        console_.NewLine();
        console_.NewLine();
        console_.Write("Give directory for help file (optional):");
        console_.NewLine();
        std::string answer;
        do {
            answer = terminal::ReadLine(console_, kMaxInputLine);
        } while (!CheckDirectory(answer));
        if (answer.empty()) return;
        HelpDirectory = answer;
    }
}

}  // namespace volnkins
