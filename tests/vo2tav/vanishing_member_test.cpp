// A member that goes between the wildcard search and its open: the matches are the
// directory as the search found it, so the name that is gone cannot be opened, which
// ends the run as for any member that cannot be opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos/file_system.h"
#include "support/temp_tree.h"
#include "vo2tav/name_source.h"

namespace vo2tav {
namespace {

TEST(VanishingMember, AMatchRemovedAfterTheSearchCannotBeOpened) {
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "B.MOD removed" : "B.MOD kept");
        testsupport::TempTree tree;
        tree.File("A.MOD", "member a");
        tree.File("B.MOD", "member b");
        const dos::FileSystem fs{dos::DriveMap{{{'C', tree.Root()}}}};
        NameSource names(fs, {"*.MOD"});
        const NameSource::Next first = names.NextModelFile();
        ASSERT_TRUE(first.file);
        EXPECT_EQ(first.file->name, "A.MOD");
        EXPECT_EQ(first.file->text, "member a");
        if (remove) std::filesystem::remove(tree / "B.MOD");
        const NameSource::Next second = names.NextModelFile();
        if (remove) {
            EXPECT_FALSE(second.file);
            ASSERT_TRUE(second.failure);
            EXPECT_EQ(second.failure->message, "vo2tav: cannot open file B.MOD\r\n");
            EXPECT_EQ(second.failure->exitCode, 1);
        } else {
            EXPECT_FALSE(second.failure);
            ASSERT_TRUE(second.file);
            EXPECT_EQ(second.file->name, "B.MOD");
            EXPECT_EQ(second.file->text, "member b");
            const NameSource::Next end = names.NextModelFile();
            EXPECT_FALSE(end.file);
            EXPECT_FALSE(end.failure);
        }
    }
}

}  // namespace
}  // namespace vo2tav
