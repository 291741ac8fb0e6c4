// Input nobody should give: random clicks and keys everywhere, odd settings and position
// files, long command lines. None of it may crash the program or spoil the model.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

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
        model::SaveModel(rig.files, "AFTER.TAV", *rig.program.Hierarchy.CurrentModel);
        const model::LoadResult back = model::LoadModel(rig.files, "AFTER.TAV");
        ASSERT_EQ(back.status, model::LoadStatus::kLoaded);
        EXPECT_EQ(back.hierarchy->Alternatives().Count(),
                  rig.program.Hierarchy.CurrentModel->Alternatives().Count());
    }
}

// Events aimed where editing happens: boxes of the loaded model (open a page, mark, drag),
// the rows of the comparison page (drags of both buttons at any speed), the list, DONE,
// REMOVE, ADD ALT, right clicks anywhere in the work area with names typed, and now and then
// NEW; mixed with the blind events above.
std::string EditingScript(unsigned seed, int events, const model::AhpHierarchy& m) {
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> boxes;
    for (const model::AhpGoal* g : m.Goals())
        boxes.emplace_back(g->X, g->Y);
    for (const model::AhpAlternative* a : m.Alternatives())
        boxes.emplace_back(a->X, a->Y);
    std::uniform_int_distribution<int> kind(0, 19), box(0, static_cast<int>(boxes.size()) - 1),
        jitter(-12, 12), row(1, 8), sx(60, 580), wy(110, 345), steps(1, 12), list(0, 120);
    std::ostringstream s;
    for (int i = 0; i < events; ++i) {
        const int k = kind(rng);
        const char* button = rng() % 3 ? "left" : "right";
        const auto [bx, by] = boxes[box(rng)];
        if (k < 4) {
            s << "click " << button << ' ' << bx + jitter(rng) << ' ' << by + jitter(rng) / 2
              << '\n';
        } else if (k < 9) {
            // One draw per statement: the order of draws inside an expression is the
            // compiler's, and the script must be the same in every build.
            const int r = row(rng);
            const int y = 25 * r + 128 + jitter(rng) / 2;
            s << "drag " << button << ' ' << sx(rng) << ' ' << y << ' ' << sx(rng) << ' '
              << y + jitter(rng) << ' ' << steps(rng) << '\n';
        } else if (k < 10) {
            s << "drag right " << bx << ' ' << by << ' ' << bx << ' ' << wy(rng) << ' '
              << steps(rng) << '\n';
        } else if (k < 12) {
            s << "click " << button << ' ' << 20 + list(rng) % 64 << ' ' << 2 + list(rng) << '\n';
        } else if (k < 13) {
            s << "click left 183 75\n";  // DONE on page 1, EXIT on page 0 (answered below)
            s << "type n\n";
        } else if (k < 14) {
            s << "click left " << (rng() % 2 ? "111 75" : "39 75") << '\n';  // REMOVE, ADD ALT
        } else if (k < 17) {
            s << "click right " << sx(rng) << ' ' << wy(rng) << "\ntype N" << i % 1000
              << "\nkey ENTER\n";
        } else if (k < 18 && i % 50 == 0) {
            s << "click left 183 30\n";  // NEW
        } else {
            static const char* blind[] = {"key ESC\n", "key ENTER\n", "wait 300\n", "type x\n"};
            s << blind[rng() % 4];
        }
    }
    s << "close\nkey y\n";
    return s.str();
}

// At least 100,000 events in all (four seeds of 25,000, each its own test so they run side
// by side); the sanitizer build runs it too.
class EditingSoak : public testing::TestWithParam<unsigned> {};

TEST_P(EditingSoak, NeverCrashesAndTheModelStillSavesAndLoads) {
    const unsigned seed = GetParam();
    ProgramRig probe("");
    probe.AddExample("LARGE.TAV");
    const model::LoadResult large = model::LoadModel(probe.files, "LARGE.TAV");
    ASSERT_EQ(large.status, model::LoadStatus::kLoaded);
    ProgramRig rig(EditingScript(seed, 25000, *large.hierarchy));
    rig.AddExample("LARGE.TAV");
    // The group command is in reach of the soak's clicks; a restart command this long makes
    // every batch too long, so the group timer never ends the soak before its last event.
    setenv("TAVALBAT", std::string(120, 'V').c_str(), 1);
    // The soak must reach what it is meant to shake: the comparison page, and models
    // other than the loaded one.
    int page1Queries = 0;
    int structures = 0;
    std::pair<int, int> last{-1, -1};
    rig.host.onPump = [&] {
        page1Queries += rig.program.ctx.ScreenPage == 1 ? 1 : 0;
        const model::AhpHierarchy* m = rig.program.Hierarchy.CurrentModel.get();
        if (!m) return;
        const std::pair<int, int> now{m->Goals().Count(), m->Alternatives().Count()};
        if (now != last) ++structures, last = now;
    };
    EXPECT_EQ(rig.Run({"LARGE.TAV"}), 0);
    unsetenv("TAVALBAT");
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_GT(page1Queries, 1000);
    EXPECT_GT(structures, 20);
    model::SaveModel(rig.files, "AFTER.TAV", *rig.program.Hierarchy.CurrentModel);
    const model::LoadResult back = model::LoadModel(rig.files, "AFTER.TAV");
    ASSERT_EQ(back.status, model::LoadStatus::kLoaded);
    EXPECT_EQ(back.hierarchy->Alternatives().Count(),
              rig.program.Hierarchy.CurrentModel->Alternatives().Count());
    EXPECT_EQ(back.hierarchy->Goals().Count(), rig.program.Hierarchy.CurrentModel->Goals().Count());
}

INSTANTIATE_TEST_SUITE_P(BadInput, EditingSoak, testing::Values(11u, 12u, 13u, 14u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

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
