// Input nobody should give: random clicks and keys everywhere, odd settings and position
// files, long command lines. None of it may crash the program or spoil the model.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "message_oracle.h"
#include "program_rig.h"
#include "support/temp_tree.h"
#include "volink/model/model_files.h"

namespace {

using testsupport::ProgramRig;

// A script of random events over the whole screen, ending with a close answered y.
std::string RandomScript(unsigned seed, int events) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(-20, 660), y(-20, 370), kind(0, 9), byte(1, 255);
    static const char* keys[] = {"ESC", "ENTER", "TAB", "BACKSPACE", "SHIFT-TAB", "INSERT", "F1"};
    std::ostringstream s;
    for (int i = 0; i < events; ++i) {
        const int k = kind(rng);
        const char* button = k % 2 ? "left" : "right";
        if (k < 5) {
            s << "click " << button << ' ' << x(rng) << ' ' << y(rng) << '\n';
        } else if (k < 6) {
            s << "drag " << button << ' ' << x(rng) << ' ' << y(rng) << ' ' << x(rng) << ' '
              << y(rng) << " 3\n";
        } else if (k < 8) {
            s << "key " << keys[byte(rng) % 7] << '\n';
        } else if (k < 9) {
            char c = static_cast<char>(33 + byte(rng) % 94);
            if (c == 'y' || c == 'Y') c = 'z';  // would answer the quit question
            s << "type " << c << '\n';
        } else {
            s << "wait " << byte(rng) * 100 << '\n';
        }
    }
    s << "close\nkey y\n";
    return s.str();
}

TEST(BadInput, RandomEventsNeverCrashAndTheModelStillSavesAndLoads) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ProgramRig rig(RandomScript(seed, 3000));
        rig.AddExample("LARGE.TAV");
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"LARGE.TAV"}), 0);
        EXPECT_FALSE(rig.program.Dirs.VolinkDirectory.empty());
        model::SaveModel(rig.files, "AFTER.TAV", *rig.program.CurrentModel);
        const model::LoadResult back = model::LoadModel(rig.files, "AFTER.TAV");
        ASSERT_EQ(back.status, model::LoadStatus::kLoaded);
        EXPECT_EQ(back.hierarchy->Alternatives().Count(),
                  rig.program.CurrentModel->Alternatives().Count());
    }
}

TEST(BadInput, HugeOrBinarySettingsFileWithoutLineEndsCountsAsMissing) {
    ProgramRig rig("key x\nclose\nkey y\n", false);
    std::string junk(4 << 20, '\xFF');
    for (std::size_t i = 0; i < junk.size(); i += 7)
        junk[i] = '\0';
    testsupport::WriteText(rig.tree.Root() / "TAVGROUP.INI", junk);
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_TRUE(rig.program.Dirs.VolinkDirectory.empty());
}

TEST(BadInput, BinarySettingsLinesAreAnInvalidName) {
    ProgramRig rig("key x\nkey x\nclose\nkey y\n", false);
    rig.KeepFrames();
    std::string junk;
    for (int i = 0; i < 100000; ++i)
        junk += static_cast<char>(128 + i % 128);
    junk.insert(200, "\r\n");
    testsupport::WriteText(rig.tree.Root() / "TAVGROUP.INI", junk);
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_EQ(testsupport::FramesWithMessage(rig.frames, "Directory name incorrect."), 1);
}

TEST(BadInput, SavedPositionFarOffTheScreenOpensNothing) {
    ProgramRig rig("close\nkey y\n");
    rig.AddExample("CAR.TAV");
    testsupport::WriteText(rig.tree.Root() / "mousepos.pos", std::string("\xFF\x7F\x01\x80", 4));
    EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
    EXPECT_EQ(rig.program.ctx.ScreenPage, 0);
}

}  // namespace
