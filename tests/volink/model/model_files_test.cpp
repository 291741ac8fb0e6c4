// Loading and saving model files through the DOS file services.

#include <gtest/gtest.h>

#include "example_models.h"
#include "model_test_support.h"
#include "platform/dos/io_error.h"
#include "support/in_child.h"
#include "support/temp_tree.h"
#include "volink/model/model_files.h"
#include "volink/model/tav_writer.h"

namespace model {
namespace {

using Strings = std::vector<std::string>;

// Drives LoadModel and SaveModel through a DOS file system whose drive D: is a temporary
// directory, made anew for each test. The tests plant files through dir, call the functions with
// DOS paths, and check the returned status, the thrown IoError or the bytes left on disk. A file
// that is absent or holds no hierarchy gives a status, while malformed numbers and failed writes
// throw. The member dir must stay declared before fs, whose drive map is built from its root.
class ModelFiles : public ::testing::Test {
  protected:
    testsupport::TempTree dir;
    dos::FileSystem fs{dos::DriveMap{{{'D', dir.Root()}}}};
};

TEST_F(ModelFiles, AMissingFileIsNotFoundAndNamedInTheMessage) {
    LoadResult result = LoadModel(fs, "D:\\X.TAV");
    EXPECT_EQ(result.status, LoadStatus::kNotFound);
    EXPECT_EQ(result.hierarchy, nullptr);
    EXPECT_EQ(NotFoundMessage("X.TAV"), "File \"X.TAV\" not found.");
    EXPECT_EQ(LoadModel(fs, "D:\\NODIR\\X.TAV").status, LoadStatus::kNotFound);
    // A directory bearing a model's name also counts as not found, not as an access error.
    std::filesystem::create_directory(dir / "SUB.TAV");
    EXPECT_EQ(LoadModel(fs, "D:\\SUB.TAV").status, LoadStatus::kNotFound);
}

TEST_F(ModelFiles, AFileWithoutHierarchyGivesNone) {
    dir.File("W.TAV", "WEIGHTS\r\nCar A[0.25,0.40]\r\n");
    // The lower-case path must still find W.TAV, since DOS names ignore letter case.
    LoadResult result = LoadModel(fs, "d:\\w.tav");
    EXPECT_EQ(result.status, LoadStatus::kNoHierarchy);
    EXPECT_EQ(result.hierarchy, nullptr);
}

TEST_F(ModelFiles, AMalformedNumberIsFatalAndNamesTheFile) {
    dir.File("BAD.TAV", "HIERARCHY\r\nm\r\nALTERNATIVES\r\nA\r\nB\r\n");
    try {
        LoadModel(fs, "D:\\BAD.TAV");
        FAIL() << "no error";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kInvalidNumericFormat);
        // The error carries the full path as the caller gave it, not just the file's own name.
        EXPECT_EQ(e.FileName(), "D:\\BAD.TAV");
    }
}

TEST_F(ModelFiles, SavedNoNameLoadsBackUnderTheFileName) {
    auto h = examples::BuildCarModel();
    ASSERT_EQ(h->Name(), "NoName");
    // NoName does not reach the file: the path passed to SaveModel is written as the model's name,
    // which is why the loaded name differs from the one in memory.
    SaveModel(fs, "D:\\A.TAV", *h);
    EXPECT_EQ(testing::ReadBytes(dir / "A.TAV"), FormatTav(*h, "D:\\A.TAV"));
    LoadResult loaded = LoadModel(fs, "D:\\A.TAV");
    ASSERT_EQ(loaded.status, LoadStatus::kLoaded);
    EXPECT_EQ(loaded.hierarchy->Name(), "D:\\A.TAV");
    // A loaded hierarchy is its own owner, whereas one fresh from NewHierarchy has none.
    EXPECT_EQ(loaded.hierarchy->Owner(), loaded.hierarchy.get());
    EXPECT_EQ(testing::Names(loaded.hierarchy->Alternatives()), testing::Names(h->Alternatives()));
    for (int a = 0; a < 4; ++a) {  // the file holds ten decimals of each bound
        EXPECT_NEAR(loaded.hierarchy->TopGoal()->GetWeights()[a].lower,
                    h->TopGoal()->GetWeights()[a].lower, 1e-9);
        EXPECT_NEAR(loaded.hierarchy->TopGoal()->GetWeights()[a].upper,
                    h->TopGoal()->GetWeights()[a].upper, 1e-9);
    }
}

TEST_F(ModelFiles, SavingReplacesAFileOfAnyLetterCase) {
    dir.File("Model.tav", "old");
    auto h = AhpHierarchy::NewHierarchy("NoName");
    SaveModel(fs, "D:\\MODEL.TAV", *h);
    // The existing directory entry keeps its spelling and no second file appears beside it, while
    // the name inside the file follows the path as passed.
    EXPECT_EQ(dir.Entries(), Strings{"Model.tav"});
    EXPECT_EQ(testing::ReadBytes(dir / "Model.tav"), "HIERARCHY\r\nD:\\MODEL.TAV\r\nEND\r\n");
}

TEST_F(ModelFiles, AFileThatCannotBeCreatedIsFatal) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    std::filesystem::create_directory(dir / "SUB");
    const struct {
        const char* name;
        int code;
    } cases[] = {{"D:\\MISSING\\M.TAV", dos::kPathNotFound}, {"D:\\SUB", dos::kAccessDenied}};
    // The first path fails on its missing directory, the second because SUB exists but is a
    // directory, so the codes differ.
    for (const auto& c : cases) {
        try {
            SaveModel(fs, c.name, *h);
            ADD_FAILURE() << "no error: " << c.name;
        } catch (const dos::IoError& e) {
            EXPECT_EQ(e.Code(), c.code) << c.name;
            EXPECT_EQ(e.FileName(), c.name);
        }
    }
    EXPECT_EQ(dir.Entries(), Strings{"SUB"});
}

// The disk fills up (here: the file-size limit) while the model is written: the save
// reports the disk write error, and the previous model file is still there, whole.
TEST_F(ModelFiles, AFailingSaveLeavesThePreviousFileIntact) {
    const std::string old = FormatTav(*examples::BuildCarModel(), "D:\\M.TAV");
    dir.File("M.TAV", old);
    // Far more than the limit below: many goals, written without any computation.
    auto large = AhpHierarchy::NewHierarchy("NoName");
    for (int k = 0; k < 500; ++k)
        large->AddGoal("A goal with a long name " + std::to_string(k));
    // If the text fitted under the limit, the save would succeed and the test would prove nothing.
    ASSERT_GT(FormatTav(*large, "D:\\M.TAV").size(), 3 * 4096u);
    // The limit holds for the whole process, so the save runs in a child and later tests keep
    // writing freely. The child's status tells the outcomes apart: 0 for the expected error, 4 for
    // another code or file name, 3 for no error.
    const int status = testsupport::ExitStatusInChild([&] {
        testsupport::LimitFileSize(4096);
        try {
            SaveModel(fs, "D:\\M.TAV", *large);
        } catch (const dos::IoError& e) {
            return e.Code() == dos::kDiskWriteError && e.FileName() == "D:\\M.TAV" ? 0 : 4;
        }
        return 3;  // no error reported
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testing::ReadBytes(dir / "M.TAV"), old);
    EXPECT_EQ(dir.Entries(), Strings{"M.TAV"});  // no temporary left behind
}

}  // namespace
}  // namespace model
