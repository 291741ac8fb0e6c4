// Seeded random sequences of edits: clicks anywhere (with a name typed or none), clicks on
// elements, drags, REMOVE, ADD ALT, NEW. After every step the layout and the model must
// agree and the page must show what a fresh drawing of the layout shows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "editor_page.h"
#include "platform/host/host.h"
#include "platform/host/mouse.h"

namespace editortest {
namespace {

// A host fed by the test between edits, paced as the headless host paces its script: the
// next step only once what the earlier ones produced was read (counts taken, and while a
// button is held, the position asked for). Keys go straight into the queue.
class FeedHost : public input::Host {
  public:
    enum class Kind { kClick, kPress, kMove, kRelease };
    struct Step {
        Kind kind;
        int x = 0, y = 0;
    };

    explicit FeedHost(const gfx::Screen& screen) : screen_(screen) {}

    void Push(Step step) { steps_.push_back(step); }
    bool Drained() const { return next_ == steps_.size(); }
    void ResetBudget() { budget_ = kBudget; }
    // Turns at which the screen had changed since the last one while the pointer was
    // shown: drawing that did not hide it.
    int DrawsWithPointerShown() const { return drawsWithPointerShown_; }
    // Drawing done by the test itself from here on is not counted.
    void Sync() { seen_ = screen_.generation; }

    std::uint64_t Milliseconds() const override { return 0; }
    int SecondOfMinute() const override { return 0; }

  protected:
    void Pump(bool asks) override {
        if (screen_.generation != seen_) {
            if (Driver().Visible()) ++drawsWithPointerShown_;
            seen_ = screen_.generation;
        }
        if (!asks) return;
        if (--budget_ < 0) throw input::EndOfInput("the editor kept asking for input");
        if (next_ == steps_.size()) return;
        const bool consumed =
            !Driver().CountsWaiting() && (!awaitingRead_ || Driver().PositionReads() != readsMark_);
        if (!consumed && ++stalled_ < kStall) return;
        stalled_ = 0;
        const Step& step = steps_[next_++];
        switch (step.kind) {
            case Kind::kClick:
                Driver().DeviceMove(step.x, step.y);
                Driver().DeviceButton(input::kRightButton, true);
                Driver().DeviceButton(input::kRightButton, false);
                break;
            case Kind::kPress:
                Driver().DeviceMove(step.x, step.y);
                Driver().DeviceButton(input::kRightButton, true);
                break;
            case Kind::kMove:
                Driver().DeviceMove(step.x, step.y);
                break;
            case Kind::kRelease:
                Driver().DeviceButton(input::kRightButton, false);
                break;
        }
        awaitingRead_ = Driver().Buttons() != 0;
        readsMark_ = Driver().PositionReads();
    }

  private:
    static constexpr int kStall = 1000;
    static constexpr int kBudget = 200000;
    const gfx::Screen& screen_;
    std::uint64_t seen_ = 0;
    int drawsWithPointerShown_ = 0;
    std::vector<Step> steps_;  // applied in order; the test pushes more as it goes
    std::size_t next_ = 0;
    int stalled_ = 0;
    int budget_ = kBudget;
    bool awaitingRead_ = false;
    std::uint64_t readsMark_ = 0;
};

struct FeedRig {
    FeedRig() : host(screen), mouse(host, files) {
        int driver = gfx::kDetect, mode = 0;
        gr.InitGraph(driver, mode, "");
        mouse.MouseInit();
        page = std::make_unique<EditorPage>(screen, gr, mouse, host, files);
        host.Sync();
    }

    gfx::Screen screen;
    gfx::Graphics gr{screen};
    FeedHost host;
    dos::FileSystem files{dos::DriveMap{}};
    input::Mouse mouse;
    std::unique_ptr<EditorPage> page;
};

class RandomEdits {
  public:
    explicit RandomEdits(unsigned seed) : rng_(seed) {
        int driver = gfx::kDetect, mode = 0;
        erasedGr_.InitGraph(driver, mode, "");
        erasedGr_.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
        ForgetErasedLines();
    }

    // One random step; returns what it did, for the trace.
    std::string Step() {
        rig_.host.ResetBudget();
        const int pick = Uniform(0, 99);
        std::ostringstream what;
        shell::Program& program = rig_.page->program;
        if (pick < 25) {
            int x = 0, y = 0;
            RandomPoint(x, y);
            what << "click " << x << ' ' << y;
            TypeName(what);
            Click(x, y);
        } else if (pick < 35) {
            model::AhpAlternative* e = RandomElement();
            if (!e) return "nothing to click";
            what << "click on " << e->Name();
            TypeName(what);
            Click(e->X, e->Y);
        } else if (pick < 45) {
            // One element, then one of a neighbouring column: a link, an unlink or the
            // lines to the alternatives (or a mark moved, or taken away).
            model::AhpAlternative* e = RandomElement();
            model::AhpAlternative* n = e ? RandomNeighbour(*e) : nullptr;
            if (!n) return "no pair to click";
            what << "click on " << e->Name() << " then " << n->Name();
            Click(e->X, e->Y);
            Drain();
            Click(n->X, n->Y);
        } else if (pick < 55) {
            int x = 0;
            for (const shell::LayoutColumn* c = program.Hierarchy.Layout.FirstColumn.get(); c;
                 c = c->Next.get())
                x = c->X;
            x += Uniform(100, 140);
            const int y = Uniform(115, 345);
            what << "click right of all at " << x << ' ' << y;
            TypeName(what);
            Click(x, y);
        } else if (pick < 72) {
            model::AhpAlternative* e = RandomElement();
            if (!e) return "nothing to drag";
            what << "drag " << e->Name() << " from " << e->Y << " by";
            rig_.host.Push({FeedHost::Kind::kPress, e->X, e->Y});
            const int moves = Uniform(1, 4);
            for (int i = 0; i < moves; ++i) {
                const int y = Uniform(100, 349);
                what << ' ' << y;
                rig_.host.Push({FeedHost::Kind::kMove, e->X + Uniform(-3, 3), y});
            }
            rig_.host.Push({FeedHost::Kind::kRelease});
            TypeName(what);
            Press();
        } else if (pick < 85) {
            what << "remove "
                 << (program.Hierarchy.Layout.Marked ? program.Hierarchy.Layout.Marked->Name()
                                                     : "-");
            shell::RemoveMarkedElement(program.Hierarchy);
        } else if (pick < 93) {
            what << "toggle ADD ALT";
            shell::ToggleAddAltMode(program.Hierarchy);
        } else if (pick < 99) {
            what << "another click: ADD ALT left";
            shell::LeaveAddAltMode(program.Hierarchy);
        } else {
            what << "NEW";
            shell::ClearModel(program.Hierarchy);
            // The work area is cleared: no line is left with holes.
            ForgetErasedLines();
        }
        Drain();
        return what.str();
    }

    // Everything the layout and the model must agree on after any step.
    void ExpectConsistent() {
        EditorPage& p = *rig_.page;
        const shell::HierarchyLayout& layout = p.Layout();
        const model::AhpHierarchy& hierarchy = p.Model();
        std::map<const model::AhpAlternative*, const shell::LayoutColumn*> columnOf;
        std::vector<const model::AhpAlternative*> all;
        bool altFound = !layout.AltColumn;
        bool markedFound = !layout.Marked;
        int lastX = -1;
        for (const shell::LayoutColumn* c = layout.FirstColumn.get(); c; c = c->Next.get()) {
            ASSERT_GT(c->X, lastX);
            lastX = c->X;
            ASSERT_NE(c->FirstElement, nullptr) << "empty column at " << c->X;
            const bool isAlt = c == layout.AltColumn;
            altFound = altFound || isAlt;
            int lastY = -1000;
            for (const model::AhpAlternative* e = c->FirstElement; e; e = layout.NextInColumn(*e)) {
                ASSERT_TRUE(columnOf.emplace(e, c).second) << e->Name() << " twice";
                ASSERT_LE(columnOf.size(), 40u) << "column chain loops";
                all.push_back(e);
                EXPECT_EQ(e->X, c->X) << e->Name();
                EXPECT_GE(e->Y - lastY, 18) << e->Name();
                lastY = e->Y;
                EXPECT_EQ(e->IsGoal(), !isAlt) << e->Name();
                EXPECT_EQ(layout.Elements.Of(*e).Highlighted, e == layout.Marked) << e->Name();
                if (e == layout.Marked) {
                    markedFound = true;
                    EXPECT_EQ(layout.MarkedColumn, c);
                }
            }
            if (isAlt) {
                EXPECT_FALSE(c->LinksToNext);
            }
        }
        EXPECT_TRUE(altFound);
        EXPECT_TRUE(markedFound);
        if (p.program.Hierarchy.AddAltMode) {
            EXPECT_EQ(layout.AltColumn, nullptr);
        }

        // The model holds exactly the laid-out elements.
        std::set<const model::AhpAlternative*> inModel;
        for (const model::AhpGoal* g : hierarchy.Goals())
            inModel.insert(g);
        for (const model::AhpAlternative* a : hierarchy.Alternatives())
            inModel.insert(a);
        EXPECT_EQ(inModel, std::set<const model::AhpAlternative*>(all.begin(), all.end()));
        EXPECT_EQ(layout.Elements.Count(), static_cast<int>(all.size()))
            << "states kept for elements no longer shown";

        // Links only from a column into the next, mirrored; the flags follow them.
        for (const model::AhpGoal* g : hierarchy.Goals()) {
            const shell::LayoutColumn* c = columnOf[g];
            for (const model::AhpAlternative* s : g->Subgoals()) {
                ASSERT_TRUE(s->IsGoal());
                EXPECT_EQ(columnOf[s], c->Next.get()) << g->Name() << " -> " << s->Name();
                EXPECT_TRUE(s->AsGoal()->Supergoals().Contains(g));
            }
            for (const model::AhpAlternative* s : g->Supergoals())
                EXPECT_TRUE(s->AsGoal()->Subgoals().Contains(g));
        }
        for (const shell::LayoutColumn* c = layout.FirstColumn.get(); c; c = c->Next.get()) {
            if (c == layout.AltColumn || (layout.AltColumn && c->Next.get() == layout.AltColumn))
                continue;
            bool any = false;
            for (const model::AhpAlternative* e = c->FirstElement; e; e = layout.NextInColumn(*e))
                any = any || e->HasSubgoals();
            EXPECT_EQ(c->LinksToNext, any) << "column at " << c->X;
        }

        // The top goal is the goal on top of the first column.
        const shell::LayoutColumn* first = layout.FirstColumn.get();
        const model::AhpAlternative* expectedTop =
            first && first != layout.AltColumn ? first->FirstElement : nullptr;
        EXPECT_EQ(hierarchy.TopGoal(), expectedTop);

        const input::MouseDriver& driver = rig_.host.Driver();
        EXPECT_EQ(driver.MaxY(), 341);
        EXPECT_EQ(driver.MaxX(), 631);
        EXPECT_EQ(driver.MinY(), 0);
        EXPECT_TRUE(driver.Visible());
        EXPECT_EQ(rig_.host.DrawsWithPointerShown(), 0) << "drawn without hiding the pointer";
    }

    // The work area as a fresh drawing of the layout would make it. A line may have lost
    // pixels where a line erased since crossed it; nothing else may differ, so a line that
    // should be shown and never was fails.
    void ExpectScreenAsDrawn() {
        shell::Program& program = rig_.page->program;
        // The lines shown before this step and not now were erased in it.
        const std::set<Segment> now = ShownLines();
        for (const Segment& line : shown_)
            if (!now.count(line)) {
                const auto [x1, y1, x2, y2] = line;
                erasedGr_.Line(x1, y1, x2, y2);
            }
        shown_ = now;
        const gfx::Page& erased = erasedScreen_.pages[0];

        const gfx::Page live = rig_.screen.pages[0];
        const bool mode = program.Hierarchy.AddAltMode;
        shell::DrawLayout(program.Hierarchy);
        const gfx::Page fresh = rig_.screen.pages[0];
        // The fresh drawing left ADD ALT mode; the live page still shows it on.
        rig_.screen.pages[0] = live;
        program.Hierarchy.AddAltMode = mode;
        rig_.host.Sync();
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = shell::kWorkAreaTop; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                const int i = y * gfx::kScreenWidth + x;
                if (live[i] == fresh[i] ||
                    (live[i] == kErased && fresh[i] == kLine && erased[i] == kLine))
                    continue;
                if (wrong++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(wrong, 0) << "first at (" << firstX << ", " << firstY << ")";
    }

    int Created() const { return created_; }

  private:
    // A link line by its end points, as the painter draws it.
    using Segment = std::tuple<int, int, int, int>;
    static Segment LineOf(const model::AhpAlternative& upper, const model::AhpAlternative& lower) {
        return {upper.X + 51, upper.Y, lower.X - 51, lower.Y};
    }

    // The lines a fresh drawing of the layout shows.
    std::set<Segment> ShownLines() const {
        const shell::HierarchyLayout& layout = rig_.page->program.Hierarchy.Layout;
        std::set<Segment> lines;
        for (const shell::LayoutColumn* c = layout.FirstColumn.get(); c; c = c->Next.get()) {
            if (c == layout.AltColumn) continue;
            const bool leftOfAlternatives = layout.AltColumn && c->Next.get() == layout.AltColumn;
            for (const model::AhpAlternative* e = c->FirstElement; e; e = layout.NextInColumn(*e)) {
                if (leftOfAlternatives) {
                    if (!c->LinksToNext) continue;
                    for (const model::AhpAlternative* a = c->Next->FirstElement; a;
                         a = layout.NextInColumn(*a))
                        lines.insert(LineOf(*e, *a));
                } else if (const model::AhpGoal* g = e->AsGoal()) {
                    for (const model::AhpAlternative* child : g->Subgoals())
                        lines.insert(LineOf(*e, *child));
                }
            }
        }
        return lines;
    }

    // The pixels of every line erased since the work area was last cleared, in kLine on
    // a page of its own.
    void ForgetErasedLines() {
        erasedScreen_.pages[0].fill(kBoxWhite);
        erasedGr_.SetColor(kLine);
        shown_.clear();
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    model::AhpAlternative* RandomElement() {
        std::vector<model::AhpAlternative*> all;
        for (shell::LayoutColumn* c = rig_.page->Layout().FirstColumn.get(); c; c = c->Next.get())
            for (model::AhpAlternative* e = c->FirstElement; e;
                 e = rig_.page->Layout().NextInColumn(*e))
                all.push_back(e);
        if (all.empty()) return nullptr;
        return all[static_cast<std::size_t>(Uniform(0, static_cast<int>(all.size()) - 1))];
    }

    // An element of the column left or right of e's, if there is one.
    model::AhpAlternative* RandomNeighbour(const model::AhpAlternative& e) {
        shell::LayoutColumn* left = nullptr;
        shell::LayoutColumn* c = rig_.page->Layout().FirstColumn.get();
        for (; c; left = c, c = c->Next.get()) {
            bool here = false;
            for (model::AhpAlternative* o = c->FirstElement; o;
                 o = rig_.page->Layout().NextInColumn(*o))
                here = here || o == &e;
            if (here) break;
        }
        if (!c) return nullptr;
        shell::LayoutColumn* side = Uniform(0, 1) ? left : c->Next.get();
        if (!side) side = side == left ? c->Next.get() : left;
        if (!side) return nullptr;
        std::vector<model::AhpAlternative*> all;
        for (model::AhpAlternative* o = side->FirstElement; o;
             o = rig_.page->Layout().NextInColumn(*o))
            all.push_back(o);
        return all[static_cast<std::size_t>(Uniform(0, static_cast<int>(all.size()) - 1))];
    }

    void RandomPoint(int& x, int& y) {
        model::AhpAlternative* e = Uniform(0, 1) ? RandomElement() : nullptr;
        if (e) {
            x = e->X + Uniform(-70, 70);
            y = std::clamp(e->Y + Uniform(-40, 40), 111, 349);
        } else {
            x = Uniform(0, 639);
            y = Uniform(111, 349);
        }
    }

    // A name for the box, should one open: mostly fresh, sometimes taken, empty or
    // abandoned with ESC.
    void TypeName(std::ostringstream& what) {
        input::KeyQueue& keys = rig_.host.Keys();
        const int kind = Uniform(0, 9);
        std::string name;
        if (kind == 0) {
            keys.PushChar(ui::kKeyEnter);
            what << " (empty name)";
            return;
        }
        if (kind == 1) {
            keys.PushChar('Z');
            keys.PushChar(ui::kKeyEsc);
            what << " (ESC)";
            return;
        }
        name = kind == 2 ? "N" + std::to_string(Uniform(0, nextName_))
                         : "N" + std::to_string(++nextName_);
        for (char c : name)
            keys.PushChar(static_cast<std::uint8_t>(c));
        keys.PushChar(ui::kKeyEnter);
        what << " (" << name << ")";
    }

    void Click(int x, int y) {
        rig_.host.Push({FeedHost::Kind::kClick, x, y});
        Press();
    }

    // The next press to the editor, as the main loop hands it on.
    void Press() {
        int x = 0, y = 0, button = 0;
        for (int i = 0; i < 10 && button == 0; ++i)
            button = rig_.mouse.MouseClicked(x, y);
        ASSERT_EQ(button, 2);
        const std::size_t elements = CountElements();
        shell::EditHierarchyAt(rig_.page->program.Hierarchy, rig_.page->program.dialogs, x, y);
        if (CountElements() > elements) ++created_;
    }

    std::size_t CountElements() const {
        const model::AhpHierarchy& h = *rig_.page->program.Hierarchy.CurrentModel;
        return static_cast<std::size_t>(h.Goals().Count() + h.Alternatives().Count());
    }

    // What the edit left unread: the rest of a drag that marked nothing, keys no box took.
    void Drain() {
        rig_.host.Keys().Clear();
        input::Mouse& mouse = rig_.mouse;
        for (int i = 0; i < 100 && !rig_.host.Drained(); ++i) {
            int x = 0, y = 0;
            mouse.ButtonStillDown(2, x, y);
            input::MouseRegisters r;
            r.ax = 3;
            rig_.host.MouseCall(r);
        }
        int x = 0, y = 0;
        while (mouse.MouseClicked(x, y) != 0) {
        }
        mouse.ButtonStillDown(2, x, y);
        ASSERT_TRUE(rig_.host.Drained());
    }

    std::mt19937 rng_;
    FeedRig rig_;
    gfx::Screen erasedScreen_;
    gfx::Graphics erasedGr_{erasedScreen_};
    std::set<Segment> shown_;
    int nextName_ = 0;
    int created_ = 0;
};

TEST(EditorRandom, LayoutModelAndPageAgreeAfterEveryStep) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        if (testing::Test::HasFailure()) break;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomEdits edits(seed);
        std::vector<std::string> trail;
        for (int step = 0; step < 400; ++step) {
            trail.push_back(edits.Step());
            edits.ExpectConsistent();
            edits.ExpectScreenAsDrawn();
            if (testing::Test::HasFailure()) {
                std::ostringstream last;
                for (std::size_t i = trail.size() > 12 ? trail.size() - 12 : 0; i < trail.size();
                     ++i)
                    last << i << ": " << trail[i] << '\n';
                FAIL() << "after step " << step << ", the last steps:\n" << last.str();
            }
        }
        // The sequence did make things, not only refuse them.
        EXPECT_GT(edits.Created(), 20);
    }
}

}  // namespace
}  // namespace editortest
