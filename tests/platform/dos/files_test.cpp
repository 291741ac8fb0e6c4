/*
 * Checks how text is split into lines and how files are read: SplitLines works on a string in
 * memory, while ReadFile finds a file by its DOS name and returns its bytes unchanged.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

using testsupport::TempTree;
using Lines = std::vector<std::string>;

TEST(SplitLines, CrLfAndLfEndLinesALoneCrStays) {
    struct Case {
        // A 0x1A byte ends the text. In "b\x1a\r\njunk" the b still counts as a line and the rest
        // is dropped; straight after a line end the byte adds no empty line.
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"\n\n\n", {"", "", ""}},
        {"a\rb\r\n", {"a\rb"}},
        {"a\r", {"a\r"}},
        {"a\r\r\n", {"a\r"}},
        {"a\r\nb\r\n\x1a", {"a", "b"}},
        {"a\r\nb\x1a\r\njunk", {"a", "b"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << ::testing::PrintToString(c.text);
}

TEST(ReadFile, GivesTheBytesOfOrdinaryFilesOnly) {
    TempTree t;
    // The length is given because of the zero byte inside: 8 + 7 + 5 = 20.
    std::string content("line 1\r\nline 2\n\x1a\0end", 20);
    t.File("d/Model.TAV", content);
    t.Dir("d/dir");
    mkfifo((t / "d/pipe").c_str(), 0600);  // must not block the open
    FileSystem fs(DriveMap{{{'D', t / "d"}}});
    EXPECT_EQ(fs.ReadFile("D:\\MODEL.TAV"), content);
    EXPECT_EQ(fs.ReadFile("d:model.tav"), content);
    EXPECT_FALSE(fs.ReadFile("D:\\NOPE.TAV"));
    EXPECT_FALSE(fs.ReadFile("D:\\DIR"));
    EXPECT_FALSE(fs.ReadFile("D:\\PIPE"));
    t.File("d/empty");
    // An empty file is a successful read of no bytes, not a failure.
    EXPECT_EQ(fs.ReadFile("D:\\EMPTY"), "");
}

}  // namespace
}  // namespace dos
