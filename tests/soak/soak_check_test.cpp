// The soak's check catches what it is there to catch, and a soak's event log, replayed as
// an event script, brings the program to the same model.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "../volink/program/program_rig.h"
#include "platform/dos/io_error.h"
#include "soak/event_generator.h"
#include "soak/layout_check.h"
#include "soak/model_check.h"
#include "soak/soak_host.h"
#include "volink/engine/real.h"
#include "volink/model/model_files.h"
#include "volink/model/tav_writer.h"

namespace {

using testsupport::ProgramRig;
using testsupport::TempTree;

std::unique_ptr<model::AhpHierarchy> LoadExample(const char* name) {
    const dos::FileSystem files(dos::DriveMap{{{'C', VOLINK_EXAMPLES}}});
    model::LoadResult r = model::LoadModel(files, name);
    EXPECT_EQ(r.status, model::LoadStatus::kLoaded);
    return std::move(r.hierarchy);
}

struct CheckCase {
    const char* what;
    void (*spoil)(model::AhpHierarchy&);
    const char* expected;  // a part of the report; empty: the check holds
};

// A failure names the case, not the bytes of its parameter.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ReportsWhatDiffers) {
    TempTree tree;
    const dos::FileSystem files(dos::DriveMap{{{'C', tree.Root()}}});
    std::unique_ptr<model::AhpHierarchy> m = LoadExample("LARGE.TAV");
    GetParam().spoil(*m);
    soak::CheckFigures figures;
    const std::string report = soak::CheckModel(*m, true, files, "CHECK.TAV", figures);
    const std::string expected = GetParam().expected;
    if (expected.empty()) {
        EXPECT_EQ(report, "");
        EXPECT_GT(figures.intervalsCompared, 0u);
        EXPECT_EQ(figures.intervalsExact, figures.intervalsCompared);
        EXPECT_GT(figures.intervalsOtherPath, 0u);
        EXPECT_LE(figures.largestPathDifference, engine::kRelTolerance);
    } else {
        EXPECT_NE(report.find(expected), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    ::testing::Values(CheckCase{"as loaded", [](model::AhpHierarchy&) {}, ""},
                      // A bound stated without the recomputation: the intervals held are stale.
                      CheckCase{"stale intervals",
                                [](model::AhpHierarchy& m) {
                                    m.TopGoal()->Constraints().RecordStated(1, 2, 1.5);
                                },
                                "fresh"},
                      // A goal out of date at rest: the program forgot to recompute it.
                      CheckCase{"out of date",
                                [](model::AhpHierarchy& m) { m.TopGoal()->SetWeightInvalid(); },
                                "left out of date"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// An engine that computes a wrong interval gives it to the program's model and to the
// fresh copies alike: only the recomputation through the engine's other path finds it.
struct EngineFault {
    const char* what;
    bool bottomGoal;  // else the top goal, whose intervals are composite
};

void PrintTo(const EngineFault& c, std::ostream* os) {
    *os << c.what;
}

class EngineFaultTest : public ::testing::TestWithParam<EngineFault> {};

void Plant(model::AhpHierarchy& m, bool bottomGoal) {
    model::AhpGoal* g = m.TopGoal();
    if (bottomGoal) {
        while (!g->Subgoals().Empty())
            g = g->Subgoals()[0]->AsGoal();
    }
    // The goal is no const object: only its accessor is const.
    auto& w = const_cast<std::remove_cvref_t<decltype(g->GetWeights())>&>(g->GetWeights());
    if (bottomGoal) {
        w[0].upper += 1e-6;
    } else {
        std::size_t a = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(m.Alternatives().Count()); ++k)
            if (w[k].lower > w[a].lower) a = k;
        ASSERT_GT(w[a].lower, 0);
        w[a].lower *= 0.999;
    }
}

TEST_P(EngineFaultTest, TheOtherPathFindsIt) {
    TempTree tree;
    const dos::FileSystem files(dos::DriveMap{{{'C', tree.Root()}}});
    std::unique_ptr<model::AhpHierarchy> m = LoadExample("LARGE.TAV");
    const bool bottom = GetParam().bottomGoal;
    Plant(*m, bottom);
    soak::CheckFigures figures;
    const std::string report = soak::CheckModel(*m, true, files, "CHECK.TAV", figures,
                                                [&](model::AhpHierarchy& h) { Plant(h, bottom); });
    // The comparisons with the fresh copies held (they report first), the new one did not.
    EXPECT_GT(figures.intervalsCompared, 0u);
    EXPECT_EQ(figures.intervalsExact, figures.intervalsCompared);
    EXPECT_NE(report.find("recomputed"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFaultTest,
                         ::testing::Values(EngineFault{"bottom_upper", true},
                                           EngineFault{"composite_lower", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Stops the program once the generator has given `events` events.
struct Enough {};

TEST(SoakLog, ReplaysToTheSameModel) {
    constexpr std::uint64_t kEvents = 6000;
    std::string log;
    // The models seen at the passes of the main loop, each new one once.
    std::vector<std::string> models;
    auto keep = [](std::vector<std::string>& seen, const shell::Program& p) {
        std::string text = model::FormatTav(*p.Hierarchy.CurrentModel, "X");
        if (seen.empty() || seen.back() != text) seen.push_back(std::move(text));
    };
    gfx::Page shown{};
    {
        TempTree tree;
        testsupport::WriteText(tree.Root() / "TAVGROUP.INI", "C:\\\r\nC:\\GROUPS\r\n");
        std::filesystem::create_directory(tree.Root() / "GROUPS");
        std::filesystem::copy_file(std::filesystem::path(VOLINK_EXAMPLES) / "CAR.TAV",
                                   tree.Root() / "CAR.TAV");
        gfx::Screen screen;
        gfx::Graphics gr(screen);
        soak::EventGenerator generator(7);
        shell::Program* program = nullptr;
        soak::SoakHost* hostPtr = nullptr;
        soak::SoakHost host([&] {
            if (hostPtr->Events() >= kEvents) throw Enough{};
            return generator.Next(*program);
        });
        hostPtr = &host;
        dos::FileSystem files(dos::DriveMap{{{'C', tree.Root()}}});
        input::Mouse mouse(host, files);
        shell::Program p(gr, mouse, host, files);
        program = &p;
        p.BetweenEvents = [&] { keep(models, p); };
        std::ostringstream out;
        bool stopped = false;
        try {
            shell::RunVolink(p, {"CAR.TAV"}, out);
        } catch (const Enough&) {
            stopped = true;
        } catch (const dos::IoError&) {
        }
        ASSERT_TRUE(stopped) << "the program ended before " << kEvents << " events";
        log = host.Log();
        keep(models, p);
        shown = screen.pages[screen.visualPage];
    }
    ProgramRig rig(log);
    rig.AddExample("CAR.TAV");
    std::vector<std::string> replayed;
    rig.program.BetweenEvents = [&] { keep(replayed, rig.program); };
    EXPECT_THROW(rig.Run({"CAR.TAV"}), input::EndOfInput);
    keep(replayed, rig.program);
    EXPECT_GT(models.size(), 10u);
    EXPECT_TRUE(replayed == models) << replayed.size() << " models against " << models.size();
    EXPECT_TRUE(rig.screen.pages[rig.screen.visualPage] == shown);
}

}  // namespace

namespace {

// The layout check finds a model element the hierarchy page does not show, a highlight off
// the marked element and a state kept for an element the page no longer shows, and passes
// the layout the program builds.
TEST(LayoutCheck, ComparesTheColumnsWithTheModel) {
    ProgramRig rig("click left 183 75\nwait 1\nkey y\n");
    rig.AddExample("LARGE.TAV");
    std::string atRest = "not checked";
    shell::HierarchyPage& page = rig.program.Hierarchy;
    rig.program.BetweenEvents = [&] {
        atRest = soak::CheckLayout(page.Layout, *page.CurrentModel);
    };
    EXPECT_EQ(rig.Run({"LARGE.TAV"}), 0);
    EXPECT_EQ(atRest, "");

    model::AhpGoal& top = *page.CurrentModel->TopGoal();
    page.Layout.Elements.Edit(top).Highlighted = true;
    EXPECT_EQ(soak::CheckLayout(page.Layout, *page.CurrentModel),
              "layout column 1: '" + top.Name() + "' is highlighted unmarked");
    page.Layout.Elements.Edit(top).Highlighted = false;

    const model::AhpAlternative gone("Gone");
    page.Layout.Elements.Edit(gone);
    EXPECT_EQ(soak::CheckLayout(page.Layout, *page.CurrentModel),
              "states kept for elements the layout does not show: 1");
    page.Layout.Elements.Forget(gone);

    ASSERT_TRUE(page.CurrentModel->AddGoal("Stray"));
    EXPECT_EQ(soak::CheckLayout(page.Layout, *page.CurrentModel),
              "'Stray' is in the model but in no column");
}

}  // namespace
