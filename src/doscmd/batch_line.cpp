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

BatchCommand Refuse(std::string reason) {
    BatchCommand command;
    command.kind = Kind::kRefused;
    command.reason = std::move(reason);
    return command;
}

BatchCommand Command(Kind kind, std::string text = {}) {
    BatchCommand command;
    command.kind = kind;
    command.text = std::move(text);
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

// The line after its "@" and the blanks around it; quiet when there was one.
struct LineStart {
    std::string_view rest;
    bool quiet = false;
};

LineStart SplitQuietPrefix(std::string_view line) {
    std::string_view rest = TrimLeft(line);
    if (rest.empty() || rest.front() != '@') return {rest, false};
    return {TrimLeft(rest.substr(1)), true};
}

// Why the whole line is refused, whatever it says: too long, or a control character other
// than tab in it (the first one is named). Empty for a line that may be read.
std::string LineFault(std::string_view line) {
    if (line.size() > kMaxLineLength)
        return "the line is longer than " + std::to_string(kMaxLineLength) + " characters";
    for (char c : line) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", u);
            return std::string("the line holds the control character ") + code;
        }
    }
    return {};
}

// Why a line that is not "rem" is refused for its syntax: a pipe, an input redirection or
// a "%" (nothing is substituted, so a line relying on it would run with the wrong words).
// Empty when none is there.
std::string SyntaxFault(std::string_view rest) {
    if (rest.find('|') != std::string_view::npos) return "pipes ('|') are not supported";
    if (rest.find('<') != std::string_view::npos) return "input redirection ('<') is not supported";
    if (rest.find('%') != std::string_view::npos)
        return "batch parameters and variables ('%') are not supported";
    return {};
}

struct CommandWord {
    std::string word;       // lower case
    std::string_view tail;  // all that follows it
};

// The first word of rest, ended by a blank, ">", "<" or "|". "cd\GROUPS" and "cd.." name
// cd without a blank after it; "echo.TEXT" is the word "echo." and the tail TEXT.
CommandWord SplitCommandWord(std::string_view rest) {
    std::size_t wordEnd = 0;
    while (wordEnd < rest.size() && !IsBlank(rest[wordEnd]) && rest[wordEnd] != '>' &&
           rest[wordEnd] != '<' && rest[wordEnd] != '|')
        ++wordEnd;
    std::string word = LowerText(rest.substr(0, wordEnd));
    for (std::string_view cd : {std::string_view("cd"), std::string_view("chdir")}) {
        if (word.size() > cd.size() && word.compare(0, cd.size(), cd) == 0 &&
            (word[cd.size()] == '\\' || word[cd.size()] == '.')) {
            word = std::string(cd);
            wordEnd = cd.size();
        }
    }
    if (word.size() > 4 && word.compare(0, 5, "echo.") == 0) {
        word = "echo.";
        wordEnd = 5;
    }
    return {std::move(word), rest.substr(wordEnd)};
}

bool Redirected(std::string_view tail) {
    return tail.find('>') != std::string_view::npos;
}

// "echo." prints its tail as it stands, an empty line when there is none.
BatchCommand ParseEchoDot(std::string_view tail) {
    if (Redirected(tail)) return Refuse("redirecting the output of echo is not supported");
    return Command(Kind::kEchoText, std::string(tail));
}

// "echo" alone asks for the state, "echo off"/"echo on" (any case, blanks around) set it,
// anything else is printed from its first non-blank on.
BatchCommand ParseEcho(std::string_view tail) {
    if (Redirected(tail)) return Refuse("redirecting the output of echo is not supported");
    const std::string_view text = TrimLeft(tail);
    const std::string setting = LowerText(Trim(text));
    if (text.empty()) return Command(Kind::kEchoState);
    if (setting == "off") return Command(Kind::kEchoOff);
    if (setting == "on") return Command(Kind::kEchoOn);
    return Command(Kind::kEchoText, std::string(text));
}

// "X:" with nothing after it but blanks.
BatchCommand ParseDrive(std::string_view word, std::string_view tail) {
    if (Redirected(tail) || !Trim(tail).empty())
        return Refuse("unexpected text after the drive " + std::string(word));
    BatchCommand command = Command(Kind::kDrive);
    command.drive = UpperDrive(word[0]);
    return command;
}

// "cd" alone or with a drive shows a directory; with one other word it changes to it.
BatchCommand ParseCd(std::string_view tail) {
    if (Redirected(tail)) return Refuse("redirecting the output of cd is not supported");
    const std::vector<std::string> words = SplitWords(tail);
    if (words.size() > 1) return Refuse("too many parameters for cd");
    if (words.empty()) return Command(Kind::kShowDirectory);
    if (!IsDriveName(words.front())) return Command(Kind::kChangeDirectory, words.front());
    BatchCommand command = Command(Kind::kShowDirectory);
    command.drive = UpperDrive(words.front()[0]);
    return command;
}

// The word at text[at], ended by a blank or ">" (so "A>B" is a word and a redirection);
// `at` moves past it. Empty when text[at] ends a word.
std::string_view TakeWord(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at]) && text[at] != '>')
        ++at;
    return text.substr(start, at - start);
}

struct Redirection {
    std::string target;  // empty when no name follows the ">"
    bool append = false;
};

// The redirection whose ">" or ">>" is at text[at]; `at` moves past its target, which may
// follow after blanks.
Redirection TakeRedirection(std::string_view text, std::size_t& at) {
    const bool append = at + 1 < text.size() && text[at + 1] == '>';
    at += append ? 2 : 1;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return {std::string(TakeWord(text, at)), append};
}

// Sets the command's output from a redirection to a named target: none for CON (the
// standard output), a discarded one for NUL, a file otherwise. The reason when the target
// is a device that cannot be written to, else empty.
std::string SetOutput(const Redirection& redirection, BatchCommand& command) {
    const std::string device = DeviceName(redirection.target);
    if (device == "con") return {};
    if (!device.empty() && device != "nul")
        return "the device " + redirection.target + " cannot be written to";
    command.output = OutputRedirect{redirection.target, redirection.append, !device.empty()};
    return {};
}

// The program, its words and at most one redirection, anywhere among the words.
BatchCommand ParseProgram(std::string_view text) {
    BatchCommand command = Command(Kind::kProgram);
    std::vector<std::string> words;
    bool seenRedirection = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text[i] != '>') {
            words.emplace_back(TakeWord(text, i));
        } else {
            const Redirection redirection = TakeRedirection(text, i);
            if (redirection.target.empty()) return Refuse("'>' without a file name");
            if (seenRedirection) return Refuse("more than one output redirection");
            seenRedirection = true;
            if (std::string reason = SetOutput(redirection, command); !reason.empty())
                return Refuse(std::move(reason));
        }
    }
    if (words.empty()) return Refuse("no program before the redirection");
    command.program = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    return command;
}

// A line that may be read, after its "@": blank, a label, a comment, an internal command
// or a program line.
BatchCommand ParseCommand(std::string_view rest) {
    if (rest.empty() || rest.front() == ':') return {};
    const CommandWord command = SplitCommandWord(rest);
    if (command.word == "rem") return {};
    if (std::string fault = SyntaxFault(rest); !fault.empty()) return Refuse(std::move(fault));
    if (command.word == "echo.") return ParseEchoDot(command.tail);
    if (command.word == "echo") return ParseEcho(command.tail);
    if (IsDriveName(command.word)) return ParseDrive(command.word, command.tail);
    if (command.word == "cd" || command.word == "chdir") return ParseCd(command.tail);
    if (IsUnsupportedInternal(command.word))
        return Refuse("the internal command '" + command.word + "' is not supported");
    return ParseProgram(rest);
}

}  // namespace

BatchCommand ParseBatchLine(std::string_view line) {
    const LineStart start = SplitQuietPrefix(line);
    std::string fault = LineFault(line);
    BatchCommand command = fault.empty() ? ParseCommand(start.rest) : Refuse(std::move(fault));
    command.quiet = start.quiet;
    return command;
}

}  // namespace doscmd
