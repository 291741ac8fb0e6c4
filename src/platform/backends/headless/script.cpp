/*
 * Turns the text of an event script into a list of commands with their arguments checked, so the
 * host can apply them without validating again. LoadScript reads the file and passes its text to
 * ParseScript, which cuts it into numbered lines and gives those with content to ParseLine.
 * ParseLine looks the first word up in kSyntax, checks the word count and runs the parser named
 * there, which fills one ScriptCommand. Errors travel back as false through LineParser, which
 * records message and line in the Script; the first one ends parsing and empties the command list.
 */
#include "platform/backends/headless/script.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/input/cp437.h"
#include "platform/input/dos_keys.h"

namespace backends {

namespace {

// Small enough that a coordinate fits an int, and so does the difference of two, which a drag
// needs when it interpolates.
constexpr long long kMaxCoordinate = 100000;
constexpr int kMaxSteps = 100000;
constexpr std::uint64_t kMaxWait = 1000ull * 60 * 60 * 24 * 365;  // a year

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Changes ASCII letters alone and ignores the locale, so the bytes of a UTF-8 character pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The words of a line; a word starting with "#" ends it, except among the first `literal`
// words (so that "key #" names the key).
std::vector<std::string_view> Words(std::string_view line, std::size_t literal = 0) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size() || (line[i] == '#' && words.size() >= literal)) break;
        std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Accepts a whole decimal number and nothing around it: "12x", an empty word, a lone "+" and a
// value too large for long long all give nullopt.
std::optional<long long> Number(std::string_view word) {
    long long value = 0;
    const char* begin = word.data();
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (!word.empty() && word[0] == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || begin == end) return std::nullopt;
    return value;
}

// An extended key goes through ExtendedKeyBytes with `code` as its scan code; otherwise `code` is
// itself the one byte delivered.
struct KeyName {
    const char* name;
    bool extended;
    std::uint8_t code;
};

constexpr KeyName kKeyNames[] = {
    {"esc", false, input::kKeyEsc},
    {"enter", false, input::kKeyEnter},
    {"tab", false, input::kKeyTab},
    {"backspace", false, input::kKeyBackspace},
    {"space", false, ' '},
    {"shift-tab", true, input::kScanShiftTab},
    {"insert", true, input::kScanInsert},
    {"delete", true, input::kScanDelete},
    {"home", true, input::kScanHome},
    {"end", true, input::kScanEnd},
    {"pgup", true, input::kScanPageUp},
    {"pgdn", true, input::kScanPageDown},
    {"up", true, input::kScanUp},
    {"down", true, input::kScanDown},
    {"left", true, input::kScanLeft},
    {"right", true, input::kScanRight},
    {"f11", true, input::kScanF11},
    {"f12", true, input::kScanF12},
};

std::optional<std::string> KeyBytes(std::string_view word) {
    // Single characters are tried before names and before Lower, so "f" is the letter and "A"
    // stays a capital.
    if (auto one = input::Utf8ToCp437(word); one && one->size() == 1) return one;
    const std::string name = Lower(word);
    for (const KeyName& k : kKeyNames) {
        if (name == k.name) {
            return k.extended ? input::ExtendedKeyBytes(k.code)
                              : std::string(1, static_cast<char>(k.code));
        }
    }
    if (name.size() >= 2 && name[0] == 'f') {
        const auto n = Number(std::string_view(name).substr(1));
        // F1 to F10 are computed as consecutive scan codes, "f5" being kScanF1 + 4. F11 and F12 do
        // not go through this sum and have their own entries in kKeyNames.
        if (n && *n >= 1 && *n <= 10) {
            return input::ExtendedKeyBytes(static_cast<std::uint8_t>(input::kScanF1 + *n - 1));
        }
    }
    return std::nullopt;
}

// Checks arguments for one line and writes any failure into the Script it refers to. The checks
// return true on success and the result of Fail otherwise, so parsers can chain them with && and
// stop at the first error.
class LineParser {
  public:
    LineParser(Script& script, int line) : script_(script), line_(line) {}

    bool Fail(const std::string& message) {
        script_.errorLine = line_;
        script_.error = message;
        return false;
    }

    bool Button(std::string_view word, int& button) {
        const std::string b = Lower(word);
        if (b == "left") {
            button = 0;
        } else if (b == "right") {
            button = 1;
        } else {
            return Fail("button must be left or right, not '" + std::string(word) + "'");
        }
        return true;
    }

    bool Coordinate(std::string_view word, int& value) {
        const auto n = Number(word);
        if (!n) return Fail("'" + std::string(word) + "' is not a whole number");
        if (*n < -kMaxCoordinate || *n > kMaxCoordinate) {
            return Fail("coordinate " + std::string(word) + " is out of range");
        }
        value = static_cast<int>(*n);
        return true;
    }

    bool Count(const std::vector<std::string_view>& words, std::size_t min, std::size_t max,
               const char* usage) {
        // The command word is not counted. The subtraction needs at least one word, which holds
        // because ParseScript skips lines without any.
        if (words.size() - 1 < min || words.size() - 1 > max) {
            return Fail(std::string("expected ") + usage);
        }
        return true;
    }

  private:
    Script& script_;
    int line_;
};

using WordList = std::vector<std::string_view>;

// The text of "type": everything after the word and one blank, kept as it stands.
bool ParseType(LineParser& p, std::string_view line, const WordList&, ScriptCommand& cmd) {
    // The 4 is the length of "type", and one separating blank is dropped after it. For "type  hi"
    // with two blanks the text is " hi", so further blanks are typed; "type" alone and "type "
    // both leave an empty text and fail.
    std::size_t start = line.find_first_not_of(" \t") + 4;
    if (start < line.size()) ++start;
    const std::string_view text = line.substr(start);
    if (text.empty()) return p.Fail("expected type TEXT");
    const auto bytes = input::Utf8ToCp437(text);
    if (!bytes) return p.Fail("type text has a character outside code page 437");
    cmd.bytes = *bytes;
    return true;
}

bool ParseMove(LineParser& p, std::string_view, const WordList& words, ScriptCommand& cmd) {
    return p.Coordinate(words[1], cmd.x1) && p.Coordinate(words[2], cmd.y1);
}

bool ParseButton(LineParser& p, std::string_view, const WordList& words, ScriptCommand& cmd) {
    return p.Button(words[1], cmd.button);
}

bool ParseClick(LineParser& p, std::string_view, const WordList& words, ScriptCommand& cmd) {
    return p.Button(words[1], cmd.button) && p.Coordinate(words[2], cmd.x1) &&
           p.Coordinate(words[3], cmd.y1);
}

bool ParseDrag(LineParser& p, std::string_view, const WordList& words, ScriptCommand& cmd) {
    if (!p.Button(words[1], cmd.button) || !p.Coordinate(words[2], cmd.x1) ||
        !p.Coordinate(words[3], cmd.y1) || !p.Coordinate(words[4], cmd.x2) ||
        !p.Coordinate(words[5], cmd.y2)) {
        return false;
    }
    // Without a seventh word the default in ScriptCommand::steps stands.
    if (words.size() < 7) return true;
    const auto n = Number(words[6]);
    // At least one step is required because DragStep divides by the count and reaches the end
    // point on the last move.
    if (!n || *n < 1 || *n > kMaxSteps)
        return p.Fail("drag steps must be a whole number from 1 to " + std::to_string(kMaxSteps));
    cmd.steps = static_cast<int>(*n);
    return true;
}

bool ParseKey(LineParser& p, std::string_view, const WordList& words, ScriptCommand& cmd) {
    const auto bytes = KeyBytes(words[1]);
    if (!bytes) return p.Fail("unknown key '" + std::string(words[1]) + "'");
    cmd.bytes = *bytes;
    return true;
}

bool ParseWait(LineParser& p, std::string_view, const WordList& words, ScriptCommand& cmd) {
    const auto n = Number(words[1]);
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one.
    if (!n || *n < 0 || static_cast<std::uint64_t>(*n) > kMaxWait)
        return p.Fail("wait needs a number of milliseconds, not '" + std::string(words[1]) + "'");
    cmd.ms = static_cast<std::uint64_t>(*n);
    return true;
}

bool ParseShot(LineParser&, std::string_view, const WordList& words, ScriptCommand& cmd) {
    // The name is a single word, so a file name with blanks cannot be given: the count check
    // rejects the extra words.
    cmd.file = std::string(words[1]);
    return true;
}

// One command of the script: its word, how many words may follow it (checked before its
// parser runs, except for "type", whose text is the rest of the line), the usage the error
// shows, and how many leading words count even when they start with "#" ("key #").
struct Syntax {
    std::string_view verb;
    ScriptOp op;
    std::size_t minArgs, maxArgs;
    const char* usage;  // nullptr: the parser looks at the whole line itself
    std::size_t literalWords;
    bool (*parse)(LineParser&, std::string_view line, const WordList&, ScriptCommand&);
};

// Verbs are in lower case because SyntaxOf compares exactly and ParseLine lowers the word first. A
// parser may index words up to its minArgs without checking, since Count has run by then. "close"
// has no arguments to parse and so no parser.
constexpr Syntax kSyntax[] = {
    {"type", ScriptOp::kType, 0, 0, nullptr, 0, ParseType},
    {"move", ScriptOp::kMove, 2, 2, "move X Y", 0, ParseMove},
    {"down", ScriptOp::kDown, 1, 1, "down left|right", 0, ParseButton},
    {"up", ScriptOp::kUp, 1, 1, "up left|right", 0, ParseButton},
    {"click", ScriptOp::kClick, 3, 3, "click left|right X Y", 0, ParseClick},
    {"drag", ScriptOp::kDrag, 5, 6, "drag left|right X1 Y1 X2 Y2 [STEPS]", 0, ParseDrag},
    {"key", ScriptOp::kKey, 1, 1, "key NAME", 2, ParseKey},
    {"wait", ScriptOp::kWait, 1, 1, "wait MS", 0, ParseWait},
    {"close", ScriptOp::kClose, 0, 0, "close", 0, nullptr},
    {"shot", ScriptOp::kShot, 1, 1, "shot FILE.png", 0, ParseShot},
};

const Syntax* SyntaxOf(std::string_view verb) {
    for (const Syntax& syntax : kSyntax)
        if (syntax.verb == verb) return &syntax;
    return nullptr;
}

// Parses one line that is not blank or a comment; false with the error set on failure.
bool ParseLine(std::string_view line, int lineNumber, Script& script) {
    LineParser p(script, lineNumber);
    const WordList first = Words(line);
    // The lowered string is a temporary, but the result points into the static table, so it
    // remains valid after this statement.
    const Syntax* syntax = SyntaxOf(Lower(first[0]));
    if (!syntax) return p.Fail("unknown command '" + std::string(first[0]) + "'");
    // The line is split again because the number of literal words is known only once the command
    // is: the first split of "key #" stops before the "#".
    const WordList words = Words(line, syntax->literalWords);
    if (syntax->usage && !p.Count(words, syntax->minArgs, syntax->maxArgs, syntax->usage))
        return false;
    ScriptCommand cmd;
    cmd.line = lineNumber;
    cmd.op = syntax->op;
    if (syntax->parse && !syntax->parse(p, line, words, cmd)) return false;
    // Reached after all checks have passed, so a bad line adds no command.
    script.commands.push_back(std::move(cmd));
    return true;
}

}  // namespace

Script ParseScript(std::string_view text) {
    Script script;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then goes one past it and
        // the loop ends.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines and comments are counted too, so that error lines match what an editor
        // shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Words(line).empty()) continue;
        if (!ParseLine(line, lineNumber, script)) {
            // A script with an error yields no commands, so the part before the error cannot be
            // run by mistake.
            script.commands.clear();
            return script;
        }
    }
    return script;
}

Script LoadScript(const std::string& path, std::string* errorText) {
    // Binary mode leaves line ends as they are; ParseScript removes the CR itself.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    // The state of `in` is tested, not that of `content`: inserting an empty file sets the fail
    // bit on `content`, yet an empty file is a valid script with no commands.
    if (!in || in.bad()) {
        Script failed;
        failed.error = "cannot read the script";
        if (errorText) *errorText = path + ": cannot read the script";
        return failed;
    }
    Script script = ParseScript(content.str());
    if (!script.Ok() && errorText) {
        *errorText = path + ":" + std::to_string(script.errorLine) + ": " + script.error;
    }
    return script;
}

}  // namespace backends
