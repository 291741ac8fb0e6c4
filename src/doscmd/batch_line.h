#pragma once
// One line of a batch file, taken apart the way the command processor read it: an optional
// "@", then an internal command (echo, rem, a drive change, cd) or a program with its
// arguments and an optional output redirection. DOS had no quoting, so words are split at
// blanks and tabs only and quotes are ordinary characters.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doscmd {

// The longest line the command processor accepted.
inline constexpr std::size_t kMaxLineLength = 127;

struct OutputRedirect {
    std::string target;    // DOS name, as written
    bool append = false;   // ">>"
    bool discard = false;  // the device NUL: the output is thrown away
};

struct BatchCommand {
    enum class Kind {
        kNothing,          // blank line, "rem", a ":label"
        kEchoOff,          // "echo off"
        kEchoOn,           // "echo on"
        kEchoState,        // "echo" alone: tell whether echo is on
        kEchoText,         // "echo TEXT": print TEXT
        kDrive,            // "X:"
        kShowDirectory,    // "cd" alone (or "cd X:": that drive's directory)
        kChangeDirectory,  // "cd PATH"
        kProgram,          // a program with arguments
        kRefused,          // anything this processor does not run; reason says why
    };
    Kind kind = Kind::kNothing;
    bool quiet = false;   // the line started with "@": it is not echoed
    char drive = 0;       // kDrive, and kShowDirectory with a drive: the letter, upper case
    std::string text;     // kEchoText: the text; kChangeDirectory: the path
    std::string program;  // kProgram: the program name as written
    std::vector<std::string> arguments;    // kProgram: the words after it
    std::optional<OutputRedirect> output;  // kProgram: "> NAME" or ">> NAME"; none for CON
    std::string reason;                    // kRefused: why, for the message
};

// The words of a text: runs of characters between blanks and tabs.
std::vector<std::string> SplitWords(std::string_view text);
// The text with ASCII letters in lower case, for comparing command words.
std::string LowerText(std::string_view text);

// Takes one line apart (its line end already removed). Pure: looks at nothing but the text.
// Lines over kMaxLineLength characters, control characters other than tab, "<", "|",
// internal commands this processor does not run, and redirections it cannot honour are
// kRefused with a reason. Redirected to a device: NUL discards the output, CON is the
// standard output, and the others (PRN, AUX, COM1 to COM4, LPT1 to LPT3) refuse the line.
BatchCommand ParseBatchLine(std::string_view line);

}  // namespace doscmd
