/*
 * Checks the script language: ParseScript turns text into a list of commands or into one error
 * with its line, and LoadScript does the same for a file. Input is given as literal text, and the
 * results are compared field by field. Keys are compared as the bytes a DOS program would read.
 */
#include "platform/backends/headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace backends {
namespace {

TEST(Script, ParsesEveryCommand) {
    // The odd spacing, the mixed case and the carriage return are deliberate: none of them may
    // change the meaning.
    const Script s = ParseScript(
        "# a comment line\n"
        "\n"
        "move 10 20\r\n"
        "  down left   # pressed\n"
        "UP Right\n"
        "click right 639 -5\n"
        "drag left 1 2 30 40\n"
        "drag left 1 2 30 40 3\n"
        "key ESC\n"
        "key shift-tab\n"
        "key Insert\n"
        "key F1\n"
        "key a\n"
        "key #\n"
        "key \xC3\xA9\n"
        "type Hello, world  # not a comment\n"
        "wait 1500\n"
        "shot out/screen.png\n");
    ASSERT_TRUE(s.Ok()) << s.errorLine << ": " << s.error;
    // Eighteen lines, of which the comment and the blank one give no command.
    ASSERT_EQ(s.commands.size(), 16u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].op, ScriptOp::kMove);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].x1, 10);
    EXPECT_EQ(c[0].y1, 20);
    EXPECT_EQ(c[1].op, ScriptOp::kDown);
    EXPECT_EQ(c[1].button, 0);
    EXPECT_EQ(c[2].op, ScriptOp::kUp);
    EXPECT_EQ(c[2].button, 1);
    EXPECT_EQ(c[3].op, ScriptOp::kClick);
    EXPECT_EQ(c[3].button, 1);
    EXPECT_EQ(c[3].x1, 639);
    EXPECT_EQ(c[3].y1, -5);
    EXPECT_EQ(c[4].op, ScriptOp::kDrag);
    // Ten steps are used when the script names none.
    EXPECT_EQ(c[4].steps, 10);
    EXPECT_EQ(c[4].x2, 30);
    EXPECT_EQ(c[4].y2, 40);
    EXPECT_EQ(c[5].steps, 3);
    EXPECT_EQ(c[6].bytes, "\x1B");
    // An extended key is a zero byte followed by its scan code. The length must be given, because
    // the literal would otherwise end at the zero.
    EXPECT_EQ(c[7].bytes, std::string("\0\x0F", 2));
    EXPECT_EQ(c[8].bytes, std::string("\0\x52", 2));
    EXPECT_EQ(c[9].bytes, std::string("\0\x3B", 2));
    EXPECT_EQ(c[10].bytes, "a");
    EXPECT_EQ(c[11].bytes, "#");
    // Directly after key, # is the key itself and does not start a comment.
    EXPECT_EQ(c[12].bytes, "\x82");
    // The script is UTF-8, but keys use code page 437, where the two bytes of this letter become
    // the single byte 0x82.
    EXPECT_EQ(c[13].op, ScriptOp::kType);
    EXPECT_EQ(c[13].bytes, "Hello, world  # not a comment");
    EXPECT_EQ(c[14].op, ScriptOp::kWait);
    EXPECT_EQ(c[14].ms, 1500u);
    EXPECT_EQ(c[15].op, ScriptOp::kShot);
    EXPECT_EQ(c[15].file, "out/screen.png");
}

// Names of keys are accepted in any case, while a single character stands for itself and keeps its
// case: A and e come out unchanged.
TEST(Script, KeyNamesAndCharactersKeepTheirMeaning) {
    struct Case {
        const char* word;
        std::string bytes;
    };
    const Case cases[] = {
        {"ENTER", "\r"},
        {"tab", "\t"},
        {"Backspace", "\b"},
        {"space", " "},
        {"A", "A"},
        {"e", "e"},
        {"F10", std::string("\0\x44", 2)},
        {"left", std::string("\0\x4B", 2)},
        {"pgdn", std::string("\0\x51", 2)},
    };
    for (const Case& c : cases) {
        // There is no line break at the end, so this also shows that the last line does not need
        // one.
        const Script s = ParseScript(std::string("key ") + c.word);
        ASSERT_TRUE(s.Ok()) << c.word << ": " << s.error;
        EXPECT_EQ(s.commands.at(0).bytes, c.bytes) << c.word;
    }
}

TEST(Script, ReportsTheFirstErrorWithItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1 2", 1, "unknown command 'jump'"},
        {"move 1\n", 1, "expected move X Y"},
        {"# ok\nmove 1 2 3", 2, "expected move X Y"},
        {"move 1 x", 1, "'x' is not a whole number"},
        {"move 1 2.5", 1, "'2.5' is not a whole number"},
        {"move 1 9999999", 1, "out of range"},
        {"down middle", 1, "button must be left or right"},
        {"up", 1, "expected up left|right"},
        {"click left 1", 1, "expected click left|right X Y"},
        {"\n\ndrag left 1 2 3 4 0", 3, "drag steps must be a whole number"},
        {"drag left 1 2 3", 1, "expected drag"},
        {"key", 1, "expected key NAME"},
        {"key ab", 1, "unknown key 'ab'"},
        {"key F13", 1, "unknown key"},
        {"key a b", 1, "expected key NAME"},
        {"type", 1, "expected type TEXT"},
        {"type \xE2\x82\xAC", 1, "outside code page 437"},
        {"wait -1", 1, "wait needs a number of milliseconds"},
        {"wait soon", 1, "wait needs"},
        {"shot", 1, "expected shot FILE.png"},
        {"move 1 2\nmove 3 4\nclick up 1 2\nbad", 3, "button must be left or right"},
    };
    for (const Case& c : cases) {
        const Script s = ParseScript(c.text);
        EXPECT_FALSE(s.Ok()) << c.text;
        EXPECT_EQ(s.errorLine, c.line) << c.text;
        EXPECT_NE(s.error.find(c.message), std::string::npos) << c.text << " gave: " << s.error;
        // The good lines before an error are dropped too, so a bad script is not played in part.
        EXPECT_TRUE(s.commands.empty()) << c.text;
    }
}

TEST(Script, LoadNamesTheFileAndLineInItsError) {
    const auto path = std::filesystem::temp_directory_path() / "volink-script-test.txt";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // LoadScript opens it.
    std::ofstream(path) << "move 1 2\nwiggle\n";
    std::string error;
    const Script s = LoadScript(path.string(), &error);
    EXPECT_FALSE(s.Ok());
    EXPECT_EQ(error, path.string() + ":2: unknown command 'wiggle'");
    std::filesystem::remove(path);

    // The file is gone now. The same string is passed again, so the new error must replace the old
    // one; it has no line number, as no line was read.
    const Script missing = LoadScript(path.string(), &error);
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(error, path.string() + ": cannot read the script");
}

}  // namespace
}  // namespace backends
