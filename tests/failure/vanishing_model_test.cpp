// A model file that goes, or is emptied, between the LOAD box's listing of the *.TAV files
// and the load of the name picked from it: the loader's outcome for a missing file (its
// message) or for a file without a hierarchy (nothing), and the model in memory untouched.
// Likewise a picked file that goes before the viewer opens it: "File not found.".

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "volink/group/group_rig.h"
#include "volink/program/message_oracle.h"
#include "volink/program/program_rig.h"

namespace {

using testsupport::ProgramRig;

// LOAD; the right button on the empty line lists *.TAV; the first entry is picked and
// selected, which types its name into the box.
constexpr const char* kOpenList = "click left 39 30\nclick right 300 250\n";
constexpr const char* kPick = "click left 20 30\nclick right 300 10\n";
constexpr const char* kLoadAndQuit = "key ENTER\nkey x\nclick left 183 75\nkey y\n";

TEST(VanishingModel, TheListedFileIsGoneOrEmptyWhenItIsLoaded) {
    struct Case {
        const char* what;
        bool remove;  // otherwise emptied
        int messages;
    } cases[] = {{"removed", true, 1}, {"emptied", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig(std::string(kOpenList) + kPick + kLoadAndQuit);
        rig.AddExample("CAR.TAV");
        std::filesystem::copy_file(rig.tree / "CAR.TAV", rig.tree / "A.TAV");
        const model::AhpHierarchy* before = nullptr;
        rig.host.onPump = [&] {
            if (rig.frames.empty() || rig.screen.generation != rig.lastGeneration) {
                rig.frames.push_back(rig.screen.pages[rig.screen.visualPage]);
                rig.lastGeneration = rig.screen.generation;
            }
            // The list window shows A.TAV as its first entry: the directory has been read.
            if (!before && grouptest::ShowsText(rig.screen.pages[rig.screen.visualPage], 10, 35,
                                                "A.TAV", ui::kBlack, ui::kLightGrey)) {
                before = rig.program.Hierarchy.CurrentModel.get();
                if (c.remove)
                    std::filesystem::remove(rig.tree / "A.TAV");
                else
                    testsupport::WriteText(rig.tree / "A.TAV", "");
            }
        };
        EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        ASSERT_NE(before, nullptr) << "A.TAV was never listed";
        EXPECT_EQ(testsupport::FramesWithMessage(rig.frames, "File \"A.TAV\" not found."),
                  c.messages);
        EXPECT_EQ(rig.program.Hierarchy.CurrentModel.get(), before);
        EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, "CAR.TAV");
        EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Alternatives().Count(), 4);
        EXPECT_EQ(rig.program.WeightPanel.laidOutCount, 4);
    }
}

TEST(VanishingModel, WithTheFileInPlaceThePickLoadsIt) {
    // The same steps load the picked file when nothing happens to it.
    ProgramRig rig(std::string(kOpenList) + kPick + "key ENTER\nclick left 183 75\nkey y\n");
    rig.AddExample("CAR.TAV");
    std::filesystem::copy_file(rig.tree / "CAR.TAV", rig.tree / "A.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, "A.TAV");
}

TEST(VanishingModel, APickedFileGoneBeforeItIsViewedIsNotFound) {
    // The pick types "A"; the right button then views A.TAV (the box's default extension).
    // The viewer names the file and shows its first line, or that the file is not there.
    const std::string afterPick = "click right 300 250\nkey ESC\n";
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "kept");
        ProgramRig rig(std::string(kOpenList) + kPick + afterPick + "key ESC\nkey ESC\n" +
                       "click left 183 75\nkey y\n");
        rig.AddExample("CAR.TAV");
        std::filesystem::copy_file(rig.tree / "CAR.TAV", rig.tree / "A.TAV");
        const std::size_t rest = testsupport::ScreenRig::Parse(afterPick).size() + 4;
        bool picked = false;
        rig.host.onPump = [&] {
            if (rig.frames.empty() || rig.screen.generation != rig.lastGeneration) {
                rig.frames.push_back(rig.screen.pages[rig.screen.visualPage]);
                rig.lastGeneration = rig.screen.generation;
            }
            if (!picked && rig.host.StepsLeft() <= rest) {
                picked = true;
                if (remove) std::filesystem::remove(rig.tree / "A.TAV");
            }
        };
        EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        const auto shows = [&](int y, const char* text) {
            return std::count_if(rig.frames.begin(), rig.frames.end(), [&](const gfx::Page& f) {
                return grouptest::ShowsText(f, 10, y, text, ui::kBlack, ui::kLightGrey);
            });
        };
        EXPECT_GT(shows(15, "A.TAV"), 0);
        EXPECT_GT(shows(35, remove ? "File not found." : "HIERARCHY"), 0);
        EXPECT_EQ(shows(35, remove ? "HIERARCHY" : "File not found."), 0);
        EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, "CAR.TAV");
    }
}

}  // namespace
