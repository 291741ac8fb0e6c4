#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vo2tav/name_source.h"

namespace vo2tav {
namespace {

namespace fs = std::filesystem;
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

// NameSource over a temporary directory that is drive C: and the current directory.
class Expansion : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vo2tav_names_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = fs::canonical(pattern);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // The "file" and failure lines of a whole expansion, as the report would show them.
    Names Run(const Names& commandLine, const ExpansionLimits& limits = {}) {
        const dos::FileSystem files(dos::DriveMap{{{'C', dir_}}});
        NameSource source(files, commandLine, limits);
        Names events;
        for (;;) {
            const NameSource::Next next = source.NextModelFile();
            if (next.failure) {
                EXPECT_EQ(next.failure->exitCode, 1);
                events.push_back(next.failure->message);
                return events;
            }
            if (!next.file) return events;
            events.push_back("file " + next.file->name);
        }
    }

    static std::string Repeat(const std::string& line, int times) {
        std::string text;
        for (int k = 0; k < times; ++k)
            text += line + "\r\n";
        return text;
    }

    fs::path dir_;
    fs::path old_;
};

TEST_F(Expansion, StopsAtEachLimitAndNotBefore) {
    Write("a.mod", "");
    Write("b.mod", "");
    Write("ab.lst", "a.mod\r\nb.mod\r\n");
    Write("three.lst", Repeat("@ab.lst", 3));  // 6 files from 4 lookups
    Write("none.lst", Repeat("nothere.mod", 5));
    // d1 names d2 names d3 ...: distinct lists inside one another.
    for (int k = 1; k <= 4; ++k)
        Write("d" + std::to_string(k) + ".lst", "@d" + std::to_string(k + 1) + ".lst\r\n");
    Write("d5.lst", "a.mod\r\n");

    const Names six = {"file a.mod", "file b.mod", "file a.mod",
                       "file b.mod", "file a.mod", "file b.mod"};
    struct Case {
        const char* what;
        Names commandLine;
        ExpansionLimits limits;
        Names events;
    };
    const Case cases[] = {
        {"files at the limit", {"@three.lst"}, {.modelFiles = 6}, six},
        {"one file more",
         {"@three.lst"},
         {.modelFiles = 5},
         {"file a.mod", "file b.mod", "file a.mod", "file b.mod", "file a.mod",
          "vo2tav: more than 5 model files to read\r\n"}},
        {"a wildcard counts each match",
         {"*.mod"},
         {.modelFiles = 1},
         {"file a.mod", "vo2tav: more than 1 model files to read\r\n"}},
        {"lookups at the limit", {"@none.lst"}, {.lookups = 6}, {}},
        {"one lookup more",
         {"@none.lst"},
         {.lookups = 5},
         {"vo2tav: more than 5 names to look up\r\n"}},
        // @three.lst, @ab.lst and a.mod: b.mod is the fourth.
        {"list files are looked up too",
         {"@three.lst"},
         {.lookups = 3},
         {"file a.mod", "vo2tav: more than 3 names to look up\r\n"}},
        {"nested to the limit", {"@d1.lst"}, {.depth = 5}, {"file a.mod"}},
        {"one level deeper",
         {"@d1.lst"},
         {.depth = 4},
         {"vo2tav: list files nested more than 4 deep\r\n"}},
        {"side by side is not deeper",
         {"@d5.lst", "@d5.lst"},
         {.depth = 1},
         {"file a.mod", "file a.mod"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.commandLine, c.limits), c.events) << c.what;
}

TEST(ParseListFile, TheFirstBytesHoldEveryNameTheAreaTakes) {
    // Each name takes at least the bytes it was read from, so nothing past the first
    // 20,000 bytes can be taken: a text cut where the list reader stops gives the same names.
    const std::string line76(76, 'n');
    const std::string texts[] = {
        std::string(40000, 'x'),   // one long line
        std::string(40000, '\n'),  // empty names
        [&] {
            std::string t;
            while (t.size() < 40000)
                t += line76 + "\r\n";
            return t;
        }(),
        [&] {
            std::string t;
            while (t.size() < 40000)
                t += "A\rB\r\n" + std::string(77, 'y') + "\n";
            return t;
        }(),
    };
    for (const std::string& text : texts)
        EXPECT_EQ(ParseListFile(text.substr(0, kListTextRead)), ParseListFile(text));
}

}  // namespace
}  // namespace vo2tav
