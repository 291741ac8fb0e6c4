#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/file_system.h"
#include "platform/dos/read_file.h"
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

// Writes text at offset into the file, leaving what lies before it unwritten (a hole).
void WriteAt(const std::filesystem::path& file, off_t offset, const std::string& text) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, text.data(), text.size(), offset), static_cast<ssize_t>(text.size()));
    close(fd);
}

TEST(FileReader, ReadsInPiecesAndPassesOverTheHolesOfASparseFile) {
    TempTree t;
    constexpr off_t kGap = off_t{1} << 32;  // 4 GiB that the file does not hold
    WriteAt(t / "SPARSE", 0, "head");
    WriteAt(t / "SPARSE", kGap, "tail");
    struct stat st {};
    ASSERT_EQ(stat((t / "SPARSE").c_str(), &st), 0);
    if (st.st_blocks * 512 >= kGap) GTEST_SKIP() << "the file system here keeps no holes";

    FileSystem fs(DriveMap{{{'D', t.Root()}}});
    FileReader reader;
    ASSERT_TRUE(reader.Open(fs, "D:\\sparse"));
    std::string piece(4096, 'x');
    ASSERT_EQ(reader.Read(piece.data(), piece.size()), piece.size());
    EXPECT_EQ(piece, "head" + std::string(4092, '\0'));
    const std::uint64_t skipped = reader.SkipHole();
    // Holes come in whole blocks: up to one block of zeros before "tail" may be read.
    ASSERT_GE(skipped + 4096 + 65536, static_cast<std::uint64_t>(kGap) - 4096);
    std::string rest;
    char chunk[65536];
    while (const std::size_t n = reader.Read(chunk, sizeof chunk))
        rest.append(chunk, n);
    EXPECT_EQ(rest, std::string(kGap - 4096 - skipped, '\0') + "tail");
    EXPECT_EQ(reader.SkipHole(), 0u);  // at the end

    // A hole up to the end of the file: passed over to the end, with nothing more to read.
    WriteAt(t / "OPEN", 0, "only");
    ASSERT_EQ(truncate((t / "OPEN").c_str(), kGap), 0);
    ASSERT_TRUE(reader.Open(fs, "D:\\OPEN"));
    ASSERT_EQ(reader.Read(piece.data(), piece.size()), piece.size());
    EXPECT_EQ(reader.SkipHole() + 4096, static_cast<std::uint64_t>(kGap));
    EXPECT_EQ(reader.Read(piece.data(), piece.size()), 0u);

    // Data at the position: nothing to pass over, and nothing lost.
    ASSERT_TRUE(reader.Open(fs, "D:\\SPARSE"));
    EXPECT_EQ(reader.SkipHole(), 0u);
    ASSERT_EQ(reader.Read(piece.data(), 4), 4u);
    EXPECT_EQ(piece.substr(0, 4), "head");
}

TEST(FileReader, OpensWhatReadFileReads) {
    TempTree t;
    t.File("d/M.TAV", "text");
    t.Dir("d/dir");
    mkfifo((t / "d/pipe").c_str(), 0600);
    FileSystem fs(DriveMap{{{'D', t / "d"}}});
    FileReader reader;
    EXPECT_TRUE(reader.Open(fs, "d:m.tav"));
    EXPECT_FALSE(reader.Open(fs, "D:\\NOPE"));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Open(fs, "D:\\DIR"));
    EXPECT_FALSE(reader.Open(fs, "D:\\PIPE"));
    char c;
    EXPECT_EQ(reader.Read(&c, 1), 0u);
}

}  // namespace
}  // namespace dos
