/*
 * Checks how TextReader splits a file into lines and which files it agrees to open. ReadAll writes
 * the content to a file on a temporary drive C and collects the lines with their cut flags, which
 * the table then compares.
 */
#include "platform/dos/text_reader.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace dos {
namespace {

struct Line {
    std::string text;
    bool cut;
    bool operator==(const Line&) const = default;
};

// The file is opened as t.txt although it is stored as T.TXT, so each case also goes through the
// name lookup.
std::vector<Line> ReadAll(const std::string& content, std::size_t max) {
    testsupport::TempTree tree;
    tree.File("T.TXT", content);
    FileSystem files(DriveMap{{{'C', tree.Root()}}});
    TextReader reader;
    EXPECT_TRUE(reader.Open(files, "t.txt"));
    std::vector<Line> lines;
    std::string line;
    bool cut = false;
    while (reader.ReadLine(max, line, cut))
        lines.push_back({line, cut});
    EXPECT_TRUE(reader.AtEnd());
    return lines;
}

// With a maximum of 4, "abcdef" gives "abcd" marked as cut, and the next read starts at "gh": the
// rest of a cut line is dropped. Exactly four characters are not a cut.
TEST(TextReader, LinesEndsCutsAndTheEndOfText) {
    const std::string big(10000, 'x');
    const struct {
        std::string content;
        std::size_t max;
        std::vector<Line> lines;
    } cases[] = {
        {"", 80, {}},
        {"a\r\nb\nc", 80, {{"a", false}, {"b", false}, {"c", false}}},
        {"a\rb\r\n", 80, {{"a\rb", false}}},  // a lone CR is a character
        {"abcdef\r\ngh\r\n", 4, {{"abcd", true}, {"gh", false}}},
        {"abcd\r\n", 4, {{"abcd", false}}},
        {big + "\r\n" + big, 80, {{big.substr(0, 80), true}, {big.substr(0, 80), true}}},
        {"a\r\n\x1a"
         "b\r\n",
         80,
         {{"a", false}}},  // Ctrl-Z ends the text
        {std::string("\0\xff\r\n", 4), 80, {{std::string("\0\xff", 2), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 20));
        EXPECT_EQ(ReadAll(c.content, c.max), c.lines);
    }
}

TEST(TextReader, OnlyOrdinaryFilesOpen) {
    testsupport::TempTree tree;
    tree.File("D/X.TXT", "x");
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here.
    ASSERT_EQ(::mkfifo((tree.Root() / "PIPE").c_str(), 0600), 0);
    FileSystem files(DriveMap{{{'C', tree.Root()}}});
    TextReader reader;
    EXPECT_FALSE(reader.Open(files, "D")) << "a directory";
    EXPECT_FALSE(reader.Open(files, "PIPE")) << "a pipe, without hanging";
    EXPECT_FALSE(reader.Open(files, "MISSING.TXT"));
    EXPECT_TRUE(reader.Open(files, "d\\x.txt"));
}

}  // namespace
}  // namespace dos
