// The screen in memory and line input, through the memory console.

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/io_error.h"
#include "platform/input/dos_keys.h"
#include "platform/terminal/console.h"
#include "platform/terminal/memory_console.h"
#include "platform/terminal/text_screen.h"

namespace terminal {
namespace {

// Drives the text screen directly and line input through an in-memory console. The line input
// tests queue keys with Type and Key, let ReadLine consume them, then compare the returned string,
// the screen cells and the cursor. Positions are column first and count from 1, up to column 80
// and row 25. Write and NewLine are expected to return 1 when the screen scrolled once and 0 when
// it did not.
TEST(TextScreen, WrapsAfterColumn80AndScrollsPastRow25) {
    TextScreen s;
    EXPECT_EQ(s.Write(std::string(79, 'a')), 0);
    EXPECT_EQ(s.X(), 80);
    EXPECT_EQ(s.Write("b"), 0);
    EXPECT_EQ(s.X(), 1);
    EXPECT_EQ(s.Y(), 2);
    EXPECT_EQ(s.At(80, 1), 'b');

    ASSERT_TRUE(s.GotoXY(80, 25));
    EXPECT_EQ(s.Write("z"), 1);  // the last cell scrolls the screen
    EXPECT_EQ(s.X(), 1);
    EXPECT_EQ(s.Y(), 25);
    EXPECT_EQ(s.At(80, 24), 'z');
    EXPECT_EQ(s.TrimmedRow(25), "");
    EXPECT_EQ(s.TrimmedRow(1), "");  // the row of a's and b is gone
}

TEST(TextScreen, NewLineScrollsOnlyAtTheBottomAndOffScreenPositionsAreIgnored) {
    TextScreen s;
    s.Write("top");
    // The cursor starts on row 1, so 24 line ends reach row 25 without a scroll; the next one
    // pushes "top" off the screen.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(s.NewLine(), 0);
    EXPECT_EQ(s.Y(), 25);
    EXPECT_EQ(s.NewLine(), 1);
    EXPECT_EQ(s.TrimmedRow(1), "");
    // A refused move must leave the cursor where the last line end put it, at column 1 of row 25.
    for (auto [x, y] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-5, -5}}) {
        EXPECT_FALSE(s.GotoXY(x, y));
        EXPECT_EQ(s.X(), 1);
        EXPECT_EQ(s.Y(), 25);
    }
    // The explicit length matters: built from the literal alone, the string would end at its
    // leading zero byte and be empty.
    s.Write(std::string("\0\x07", 2));
    EXPECT_EQ(s.At(1, 25), 0);  // bytes are kept as they are: the renderer shows glyphs
    EXPECT_EQ(s.At(2, 25), 7);
    s.Clear();
    EXPECT_EQ(s.Text(), "");
    EXPECT_EQ(s.X(), 1);
    EXPECT_EQ(s.Y(), 1);
}

struct LineCase {
    const char* name;
    std::string typed;
    std::string line;
    std::size_t maxLength = 80;
    int startX = 1, startY = 1;
    const char* row = nullptr;  // the row typed on, afterwards, when it holds more than the line
};

TEST(ReadLine, EchoesEditsAndEndsAsDosDid) {
    // With room for 3, "abcd\bz" drops d, the backspace removes c and z takes its place: "abz".
    // The literal split before "c\r" keeps c from being read as another digit of the \x01 escape.
    const std::vector<LineCase> cases = {
        {.name = "plain", .typed = "abc\r", .line = "abc"},
        {.name = "backspace takes back", .typed = "abx\bc\r", .line = "abc"},
        {.name = "backspace at the start does nothing", .typed = "\b\bab\r", .line = "ab"},
        {.name = "more backspaces than characters", .typed = "ab\b\b\b\bc\r", .line = "c"},
        {.name = "beyond maxLength ignored", .typed = "abcdef\r", .line = "abc", .maxLength = 3},
        {.name = "backspace makes room again", .typed = "abcd\bz\r", .line = "abz", .maxLength = 3},
        {.name = "controls ignored",
         .typed = "a\tb\x1b\x01"
                  "c\r",
         .line = "abc"},
        {.name = "cp437 characters kept", .typed = "\x82\xc4\r", .line = "\x82\xc4"},
        {.name = "empty", .typed = "\r", .line = ""},
        {.name = "after a prompt", .typed = "xy\r", .line = "xy", .startX = 5, .row = "    xy"},
    };
    for (const auto& c : cases) {
        MemoryConsole con;
        con.GotoXY(c.startX, c.startY);
        con.Type(c.typed);
        EXPECT_EQ(ReadLine(con, c.maxLength), c.line) << c.name;
        EXPECT_EQ(con.Screen().TrimmedRow(c.startY), c.row ? c.row : c.line) << c.name;
        EXPECT_EQ(con.WhereX(), 1) << c.name;  // Enter ends with a line end
        EXPECT_EQ(con.WhereY(), c.startY + 1) << c.name;
        EXPECT_EQ(con.KeysLeft(), 0u) << c.name;
    }
}

TEST(ReadLine, IgnoresExtendedKeys) {
    MemoryConsole con;
    con.Type("a");
    con.Key(input::kExtendedKey + 72);
    con.Key(input::kExtendedKey + 83);
    // Cut to eight bits this would be 0xFF, which could pass for a character, so the whole key
    // value has to be tested.
    con.Key(0x1FF);
    con.Type("b\r");
    EXPECT_EQ(ReadLine(con, 80), "ab");
    EXPECT_EQ(con.Screen().TrimmedRow(1), "ab");
}

TEST(ReadLine, BackspaceAtColumn1TakesBackTheCharacterAtTheEndOfTheRowAbove) {
    MemoryConsole con;
    con.GotoXY(79, 3);
    con.Type("xyz");  // x at 79, y at 80, z at column 1 of row 4
    con.Key(input::kKeyBackspace);
    con.Key(input::kKeyBackspace);
    // No Enter is queued, so ReadLine runs out of keys and throws, leaving the cursor where the
    // second backspace put it.
    EXPECT_THROW(ReadLine(con, 80), dos::IoError);
    EXPECT_EQ(con.Screen().At(80, 3), ' ');
    EXPECT_EQ(con.Screen().At(79, 3), 'x');
    EXPECT_EQ(con.Screen().At(1, 4), ' ');
    EXPECT_EQ(con.WhereX(), 80);
    EXPECT_EQ(con.WhereY(), 3);
}

TEST(ReadLine, BackspaceAfterTheLastCellScrolledFindsTheCharacterOnTheRowAbove) {
    MemoryConsole con;
    con.GotoXY(79, 25);
    con.Type("ab");  // b in the last cell: the screen scrolls, both stand on row 24
    con.Key(input::kKeyBackspace);
    // c fills column 80 of row 24 and wraps to row 25 without a scroll; Enter there scrolls, so
    // the text ends on row 23.
    con.Type("c\r");
    EXPECT_EQ(ReadLine(con, 80), "ac");
    // c took b's cell; Enter scrolled once more.
    EXPECT_EQ(con.Screen().At(79, 23), 'a');
    EXPECT_EQ(con.Screen().At(80, 23), 'c');
    EXPECT_EQ(con.WhereY(), 25);
}

TEST(ReadLine, ThrowsWhenTheKeysRunOut) {
    MemoryConsole con;
    con.Type("abc");
    // A try block instead of EXPECT_THROW, because the error's code is checked too.
    try {
        ReadLine(con, 80);
        FAIL() << "no exception";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kDiskReadError);
    }
}

}  // namespace
}  // namespace terminal
