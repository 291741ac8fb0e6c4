/*
 * Turns one line of a batch file into a BatchCommand without running anything. ParseBatchLine
 * strips the '@', rejects lines it cannot represent, then isolates the first word in lower case
 * and tries it against the built-in commands. What is left goes to ParseProgram, which separates
 * the words from the output redirection. Unsupported input comes back as a refused command with a
 * reason, so the caller has one result type to handle.
 */
#include "doscmd/batch_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace doscmd {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Changes ASCII letters only, whatever the locale; other bytes, such as accented letters in a DOS
// code page, pass through as they are.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string LowerText(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        // Blanks at the end of the text leave i at start, and no empty word is added: "a  b "
        // gives "a" and "b".
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

namespace {

using Kind = BatchCommand::Kind;

// Internal commands of the command processor that this one does not run. Naming them
// refuses the line, so that "del" never falls through to a host program of that name.
constexpr std::string_view kUnsupportedInternal[] = {
    "break", "call",     "chcp",   "cls",  "copy",   "ctty", "date",     "del", "dir",
    "erase", "exit",     "for",    "goto", "if",     "lh",   "loadhigh", "md",  "mkdir",
    "path",  "pause",    "prompt", "rd",   "rmdir",  "ren",  "rename",   "set", "shift",
    "time",  "truename", "type",   "ver",  "verify", "vol"};

constexpr std::string_view kDevices[] = {"nul",  "con",  "prn",  "aux",  "com1", "com2",
                                         "com3", "com4", "lpt1", "lpt2", "lpt3"};

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Accepts exactly a letter and a colon: "C:" is a drive, "C:\" is not.
bool IsDriveName(std::string_view word) {
    return word.size() == 2 && word[1] == ':' &&
           ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
}

char UpperDrive(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The table is in lower case and compared exactly, so the word must have been lowered before.
bool IsUnsupportedInternal(std::string_view lowerWord) {
    return std::find(std::begin(kUnsupportedInternal), std::end(kUnsupportedInternal), lowerWord) !=
           std::end(kUnsupportedInternal);
}

BatchCommand Refuse(bool quiet, std::string reason) {
    BatchCommand command;
    command.kind = Kind::kRefused;
    command.quiet = quiet;
    command.reason = std::move(reason);
    return command;
}

// The DOS device a file name stands for, lower case ("nul", "com1"), or empty. Every
// directory held the devices, under any extension: "C:\TMP\NUL.TXT" and "nul:" are NUL.
std::string DeviceName(std::string_view name) {
    // The colon has to go first, because the cut below would leave nothing of "nul:". A bare "A:"
    // is kept whole here, is cut to an empty name and so matches no device.
    if (name.size() > 2 && name.back() == ':') name.remove_suffix(1);
    // For "C:\TMP\NUL.TXT" the last separator is at 6, which leaves "NUL.TXT"; dropping the
    // extension and lowering gives "nul".
    std::size_t cut = name.find_last_of("\\/:");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    name = name.substr(0, name.find('.'));
    const std::string lower = LowerText(name);
    for (std::string_view device : kDevices)
        if (lower == device) return lower;
    return {};
}

// The program, its words and its redirection; ">" also ends a word ("A>B").
BatchCommand ParseProgram(std::string_view text, bool quiet) {
    BatchCommand command;
    command.kind = Kind::kProgram;
    command.quiet = quiet;
    std::vector<std::string> words;
    bool seenRedirect = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '>') {
            bool append = i + 1 < text.size() && text[i + 1] == '>';
            i += append ? 2 : 1;
            while (i < text.size() && IsBlank(text[i]))
                ++i;
            std::size_t start = i;
            while (i < text.size() && !IsBlank(text[i]) && text[i] != '>')
                ++i;
            // Also catches ">>>", where the third '>' stands where the name should begin.
            if (i == start) return Refuse(quiet, "'>' without a file name");
            if (seenRedirect) return Refuse(quiet, "more than one output redirection");
            // Set before the device is looked at, so a redirection to CON counts too and a second
            // one after it is refused.
            seenRedirect = true;
            const std::string target(text.substr(start, i - start));
            const std::string device = DeviceName(target);
            if (device == "con") continue;  // the standard output: nothing to redirect
            if (!device.empty() && device != "nul")
                return Refuse(quiet, "the device " + target + " cannot be written to");
            // Only NUL or an ordinary file gets this far, so a non-empty device name here means
            // NUL, which the last field records.
            command.output = OutputRedirect{target, append, !device.empty()};
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '>')
            ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    if (words.empty()) return Refuse(quiet, "no program before the redirection");
    command.program = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    return command;
}

}  // namespace

BatchCommand ParseBatchLine(std::string_view line) {
    std::string_view rest = TrimLeft(line);
    bool quiet = false;
    if (!rest.empty() && rest.front() == '@') {
        quiet = true;
        rest = TrimLeft(rest.substr(1));
    }
    // The '@' is handled before this so that the refusal carries the right quiet flag. The length
    // is that of the whole line, with the '@' and leading blanks.
    if (line.size() > kMaxLineLength)
        return Refuse(quiet,
                      "the line is longer than " + std::to_string(kMaxLineLength) + " characters");
    for (char c : line) {
        // Where char is signed, a byte such as 0xE4 would be negative and pass for a control
        // character without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", u);
            return Refuse(quiet, std::string("the line holds the control character ") + code);
        }
    }
    BatchCommand nothing;
    nothing.quiet = quiet;
    if (rest.empty() || rest.front() == ':') return nothing;  // blank line or a label

    std::size_t wordEnd = 0;
    // An operator ends the word as a blank does, so "echo>x" is seen as echo with a redirection
    // and not as a program named "echo>x".
    while (wordEnd < rest.size() && !IsBlank(rest[wordEnd]) && rest[wordEnd] != '>' &&
           rest[wordEnd] != '<' && rest[wordEnd] != '|')
        ++wordEnd;
    std::string word = LowerText(rest.substr(0, wordEnd));
    // "cd\GROUPS" and "cd.." name the command without a blank after it.
    for (std::string_view cd : {std::string_view("cd"), std::string_view("chdir")}) {
        // "cd.." becomes the word "cd" with the tail "..", while "cdrom" stays whole because 'r'
        // is neither a backslash nor a dot. The size test comes first and keeps the index within
        // the word.
        if (word.size() > cd.size() && word.compare(0, cd.size(), cd) == 0 &&
            (word[cd.size()] == '\\' || word[cd.size()] == '.')) {
            word = std::string(cd);
            wordEnd = cd.size();
        }
    }
    // "echo." prints what follows the dot, an empty line when nothing does.
    if (word.size() > 4 && word.compare(0, 5, "echo.") == 0) {
        // For "echo.hello" the tail starts at 5 and is "hello".
        word = "echo.";
        wordEnd = 5;
    }
    std::string_view tail = rest.substr(wordEnd);

    // Must come before the operator tests, since a remark may contain '|', '<' or '%' without
    // meaning them. The length and control character limits above still apply to it.
    if (word == "rem") return nothing;
    // These three tests cover the whole line whatever the command, so "echo 50%" is refused as
    // well.
    if (rest.find('|') != std::string_view::npos)
        return Refuse(quiet, "pipes ('|') are not supported");
    if (rest.find('<') != std::string_view::npos)
        return Refuse(quiet, "input redirection ('<') is not supported");
    // No batch parameters or variables are substituted; a line that relies on them would
    // run with the wrong words.
    if (rest.find('%') != std::string_view::npos)
        return Refuse(quiet, "batch parameters and variables ('%') are not supported");

    // Used by the built-in commands to refuse a redirection; ParseProgram finds and parses its
    // own.
    bool redirected = tail.find('>') != std::string_view::npos;
    if (word == "echo.") {
        if (redirected) return Refuse(quiet, "redirecting the output of echo is not supported");
        BatchCommand command;
        command.kind = Kind::kEchoText;
        command.quiet = quiet;
        // Taken as it stands, with any blanks after the dot.
        command.text = std::string(tail);
        return command;
    }
    if (word == "echo") {
        if (redirected) return Refuse(quiet, "redirecting the output of echo is not supported");
        BatchCommand command;
        command.quiet = quiet;
        std::string_view text = TrimLeft(tail);
        // Trimmed at both ends for the comparison alone, so "echo OFF " still switches echo off.
        // Text to be printed keeps its case and its trailing blanks, and "echo off now" is text.
        std::string setting = LowerText(Trim(text));
        if (text.empty()) {
            command.kind = Kind::kEchoState;
        } else if (setting == "off") {
            command.kind = Kind::kEchoOff;
        } else if (setting == "on") {
            command.kind = Kind::kEchoOn;
        } else {
            command.kind = Kind::kEchoText;
            command.text = std::string(text);
        }
        return command;
    }
    if (IsDriveName(word)) {
        if (redirected || !Trim(tail).empty())
            return Refuse(quiet, "unexpected text after the drive " + std::string(word));
        BatchCommand command;
        command.kind = Kind::kDrive;
        command.quiet = quiet;
        command.drive = UpperDrive(word[0]);
        return command;
    }
    if (word == "cd" || word == "chdir") {
        if (redirected) return Refuse(quiet, "redirecting the output of cd is not supported");
        std::vector<std::string> words = SplitWords(tail);
        if (words.size() > 1) return Refuse(quiet, "too many parameters for cd");
        BatchCommand command;
        command.quiet = quiet;
        // "cd" shows the current directory and "cd d:" that of drive D, without changing to it.
        // "cd C:\GROUPS" is more than a drive name and becomes a change of directory.
        if (words.empty()) {
            command.kind = Kind::kShowDirectory;
        } else if (IsDriveName(words.front())) {
            command.kind = Kind::kShowDirectory;
            command.drive = UpperDrive(words.front()[0]);
        } else {
            command.kind = Kind::kChangeDirectory;
            command.text = words.front();
        }
        return command;
    }
    // Comes after the supported commands and before ParseProgram. The match is on the whole word,
    // so "copy" is refused but "copy.exe" goes on as a program.
    if (IsUnsupportedInternal(word))
        return Refuse(quiet, "the internal command '" + word + "' is not supported");
    // Passes rest, not the lowered word, so the program name and its arguments keep the case they
    // were written in.
    return ParseProgram(rest, quiet);
}

}  // namespace doscmd
