// LOAD, SAVE and the weights file through the real dialogs.

#include <gtest/gtest.h>

#include <sstream>

#include "message_oracle.h"
#include "program_rig.h"
#include "support/temp_tree.h"
#include "volink/model/model_files.h"
#include "volink/model/print_weights.h"

namespace {

using testsupport::FramesWithMessage;
using testsupport::ProgramRig;
using testsupport::Slurp;

// The clicks name fixed screen positions, so a button that moves on the page breaks these scripts
// without a compile error.
constexpr const char* kLoad = "click left 39 30\n";
constexpr const char* kSave = "click left 111 30\n";
// EXIT asks before it quits, so the click alone would not end the run; the y answers the question.
constexpr const char* kQuit = "click left 183 75\nkey y\n";

// Gives the expected text straight from the model code, without the program or its dialogs. A
// failed print is reported through the expectation with its error text, and whatever was printed
// so far is still returned.
std::string Weights(const dos::FileSystem& files, const std::string& name) {
    std::ostringstream out, err;
    EXPECT_EQ(model::PrintWeights(files, name, out, err), 0) << err.str();
    return out.str();
}

TEST(LoadFile, MissingFileShowsItsMessageAndKeepsTheModel) {
    // The x answers the message; only then does the quit click follow.
    ProgramRig rig(std::string(kLoad) + "type NOFILE\nkey ENTER\nkey x\n" + kQuit);
    rig.KeepFrames();
    EXPECT_EQ(rig.Run(), 0);
    // No steps left means the run got through the whole script, quit included, and did not end
    // early.
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_EQ(FramesWithMessage(rig.frames, "File \"NOFILE.TAV\" not found."), 1);
    EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Name(), "NoName");
    EXPECT_TRUE(rig.program.Hierarchy.CurrentFileName.empty());
}

TEST(LoadFile, FromTheCommandLineUnchangedAndFromTheBoxWithItsExtension) {
    {
        // A name from the DOS command line gets no extension.
        ProgramRig rig("key x\n" + std::string(kQuit));
        rig.KeepFrames();
        rig.AddExample("CAR.TAV");
        // CAR.TAV is there, yet the argument CAR is looked up as it stands, so the message names
        // it without an extension.
        EXPECT_EQ(rig.Run({"CAR"}), 0);
        EXPECT_EQ(FramesWithMessage(rig.frames, "File \"CAR\" not found."), 1);
    }
    {
        ProgramRig rig(std::string(kLoad) + "type car\nkey ENTER\n" + kQuit);
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run(), 0);
        // The box adds .TAV but keeps the typed case, and car.TAV still finds the file stored as
        // CAR.TAV.
        EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, "car.TAV");
        EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Alternatives().Count(), 4);
        EXPECT_EQ(rig.program.WeightPanel.laidOutCount, 4);
    }
}

TEST(LoadFile, EscapeInTheBoxLoadsNothing) {
    // CAR would name a file that can be loaded, so a box that took its text on ESC would replace
    // the NoName model.
    ProgramRig rig(std::string(kLoad) + "type CAR\nkey ESC\n" + kQuit);
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Name(), "NoName");
}

TEST(SaveFile, SavedModelLoadsBackTheSame) {
    // Three dialogs in a row: save as COPY, load COPY back, then save with the box left empty. The
    // last one is why no file name remains at the end.
    ProgramRig rig(std::string(kSave) + "type COPY\nkey ENTER\n" + kLoad +
                   "type COPY\nkey ENTER\n" + kSave + "key ENTER\n" + kQuit);
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_TRUE(rig.program.Hierarchy.CurrentFileName.empty())
        << "Enter on an empty box forgets the name";
    // The copy holds what the original holds, under its own name line.
    model::SaveModel(rig.files, "COPY2.TAV", *model::LoadModel(rig.files, "CAR.TAV").hierarchy);
    std::string copy = Slurp(rig.tree.Root() / "COPY.TAV");
    std::string again = Slurp(rig.tree.Root() / "COPY2.TAV");
    // Changes the first occurrence only. The text must be present, because replace at npos throws
    // std::out_of_range.
    const auto line = [](std::string& s, const char* from, const char* to) {
        s.replace(s.find(from), std::string(from).size(), to);
    };
    line(again, "COPY2.TAV", "COPY.TAV");
    EXPECT_EQ(copy, again);
    // Both files compared above came from the same save code, so a loss in saving could hide in
    // both; the weights are therefore checked against the original file.
    EXPECT_EQ(Weights(rig.files, "COPY.TAV"), Weights(rig.files, "CAR.TAV"));
}

TEST(SaveFile, UnwritableNameShowsAMessageAndTheRunGoesOn) {
    ProgramRig rig(std::string(kSave) + "type NODIR\nkey ENTER\nkey x\n" + kQuit);
    rig.KeepFrames();
    rig.AddExample("CAR.TAV");
    std::filesystem::create_directory(rig.tree.Root() / "NODIR.TAV");  // a directory in the way
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_EQ(FramesWithMessage(rig.frames, "Error in opening file 'NODIR.TAV'."), 1);
    // The failed save must not take over the new name: CAR.TAV stays current, not NODIR.TAV.
    EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, "CAR.TAV");
}

TEST(WeightsFile, RightClickInThePanelWritesTheOverallIntervals) {
    ProgramRig rig("click right 400 50\ntype W.TXT\nkey ENTER\n" + std::string(kQuit));
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    EXPECT_EQ(Slurp(rig.tree.Root() / "W.TXT"), Weights(rig.files, "CAR.TAV"));
}

TEST(WeightsFile, WithoutAlternativesNothingIsAsked) {
    // No box opens here, so the typed W and ENTER have no name to fill in and must not produce a
    // file.
    ProgramRig rig("click right 400 50\ntype W\nkey ENTER\n" + std::string(kQuit));
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(rig.tree.Root() / "W"));
}

TEST(WeightsPanel, LeftClickTogglesBarsAndNumbers) {
    ProgramRig rig("click left 400 50\n" + std::string(kQuit));
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    // A single click must leave the bars off, which tests the toggle only as long as the panel
    // starts with them on.
    EXPECT_FALSE(rig.program.WeightPanel.displayBars);
}

TEST(NewButton, ClearsTheModelAndTheFileName) {
    ProgramRig rig("click left 183 30\n" + std::string(kQuit));
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    EXPECT_TRUE(rig.program.Hierarchy.CurrentFileName.empty());
    EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Alternatives().Count(), 0);
    EXPECT_EQ(rig.program.Hierarchy.CurrentModel->TopGoal(), nullptr);
    // Samples every seventh pixel both ways below the top panels, 35 rows of 92 points, and stops
    // at the first that is not colour 9.
    for (int y = 110; y < 350; y += 7)
        for (int x = 0; x < 640; x += 7)
            ASSERT_EQ(rig.Pixel(0, x, y), 9) << x << "," << y;
}

}  // namespace

namespace {

TEST(CommandLineBox, ShowsTheHelpLinesOfFileModeAndLeavesNoTrace) {
    ProgramRig rig("click left 39 30\nkey ESC\n" + std::string(kQuit));
    rig.KeepFrames();
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    // The frame with the box open, and the one before it.
    std::size_t open = 0;
    // The pixel at 195,152 turning colour 2 marks the open box. Index 0 doubles as "not found",
    // which is why the search goes on while open is 0.
    for (std::size_t i = 0; i < rig.frames.size() && !open; ++i)
        if (testsupport::At(rig.frames[i], 195, 152) == 2) open = i;
    ASSERT_GT(open, 0u);
    const gfx::Page& box = rig.frames[open];
    // Lines 1-3 and 7 in white on green at y = 270.. 330, lines 4-6 empty.
    for (int line : {1, 2, 3, 7})
        EXPECT_TRUE(testsupport::TextAt(box, 200, 260 + 10 * line, 20, 15)) << line;
    for (int line : {4, 5, 6})
        EXPECT_FALSE(testsupport::TextAt(box, 200, 260 + 10 * line, 50, 15)) << line;
    EXPECT_TRUE(testsupport::TextAt(box, 200, 163, 2, 1)) << "the VOLINK directory in blue";
    // After ESC the page is as it was before the box.
    EXPECT_TRUE(rig.frames[open - 1] == rig.frames[open + 1]);
}

}  // namespace
