#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vo2tav/name_source.h"

namespace vo2tav {
namespace {

using Names = std::vector<std::string>;

TEST(ParseListFile, LinesBecomeNames) {
    struct Case {
        std::string text;
        Names names;
    };
    const std::string n76(76, 'a');
    const Case cases[] = {
        {"", {}},
        {"A.MOD\r\nB.MOD\r\n", {"A.MOD", "B.MOD"}},
        {"A.MOD\nB.MOD", {"A.MOD", "B.MOD"}},  // LF alone, no end on the last line
        {"A.MOD\r\n\r\n\r\nB.MOD\r\n", {"A.MOD", "", "", "B.MOD"}},
        {"@more.lst\r\n", {"@more.lst"}},
        {" A.MOD \r\n", {" A.MOD "}},
        {n76 + "\r\n", {n76}},
        {n76 + "bc\r\nD\r\n", {n76, "bc", "D"}},
        {std::string(152, 'x'), {std::string(76, 'x'), std::string(76, 'x')}},
        {"A\rB\r\n", {"A\rB"}},        // a CR alone belongs to the name
        {"A.MOD\r\n\x1a", {"A.MOD"}},  // Ctrl-Z ends a text file
        {"A.MOD\x1a\r\nB.MOD\r\n", {"A.MOD"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseListFile(c.text), c.names) << c.text;
}

TEST(ParseListFile, NamesAreTakenWhileTheyFitTheArea) {
    // Names of 8 characters take 10 bytes each and 12 more for every name before them:
    // name k fits while 12k + 10(k + 1) <= 19999, that is for k up to 908.
    std::string text;
    for (int k = 0; k < 1000; ++k)
        text += "NAME" + std::to_string(1000 + k).substr(0, 4) + "\r\n";
    const Names names = ParseListFile(text);
    ASSERT_EQ(names.size(), 909u);
    EXPECT_EQ(names.back(), "NAME1908");

    // Empty names count too: 2 bytes each.
    const Names empty = ParseListFile(std::string(5000, '\n'));
    EXPECT_EQ(empty.size(), 1429u);  // 12k + 2(k + 1) <= 19999 up to k = 1428
}

}  // namespace
}  // namespace vo2tav
