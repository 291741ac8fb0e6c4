/*
 * Checks a live hierarchy by saving it, reading the file back and comparing the two. CheckModel
 * leads: first the saved text, then the structure and the bounds of the copy read back, then, if
 * asked, the weight intervals. For these it compares the live model with two fresh copies, and
 * then recomputes the intervals of the live goals from rebuilt constraint matrices, by a different
 * path through the engine where it can. The steps return an empty text when they pass, otherwise
 * the first difference, and they add their counts and largest differences to the caller's figures.
 */
#include "soak/model_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "volink/engine/real.h"
#include "volink/model/model_files.h"
#include "volink/model/tav_numbers.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace soak {
namespace {

// Both texts are read a line at a time in step, and one that ends first shows as "<end>". Texts
// that differ just in a final newline give "no line differs", since getline drops the line ends.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ga = static_cast<bool>(std::getline(sa, la));
        const bool gb = static_cast<bool>(std::getline(sb, lb));
        if (!ga && !gb) return "no line differs";
        if (!ga || !gb || la != lb) {
            return "line " + std::to_string(n) + ": '" + (ga ? la : "<end>") + "' against '" +
                   (gb ? lb : "<end>") + "'";
        }
    }
}

// The order counts: "A,B," and "B,A," are different lists to the callers.
std::string Names(const model::ElementList& list) {
    std::string out;
    for (const model::AhpAlternative* e : list)
        out += e->Name() + ",";
    return out;
}

// The structure, names and positions, element by element.
std::string CompareStructure(const model::AhpHierarchy& a, const model::AhpHierarchy& b) {
    const model::AhpGoal* ta = a.TopGoal();
    const model::AhpGoal* tb = b.TopGoal();
    if ((ta == nullptr) != (tb == nullptr) || (ta && ta->Name() != tb->Name()))
        return "top goal differs";
    if (a.Alternatives().Count() != b.Alternatives().Count()) return "alternative count differs";
    for (int i = 0; i < a.Alternatives().Count(); ++i) {
        const model::AhpAlternative& x = *a.Alternatives()[i];
        const model::AhpAlternative& y = *b.Alternatives()[i];
        if (x.Name() != y.Name() || x.X != y.X || x.Y != y.Y)
            return "alternative " + std::to_string(i + 1) + " '" + x.Name() + "' at (" +
                   std::to_string(x.X) + ", " + std::to_string(x.Y) + ") reads back as '" +
                   y.Name() + "' at (" + std::to_string(y.X) + ", " + std::to_string(y.Y) + ")";
    }
    // The reader puts each goal it meets at the front of the goal list, so the order of
    // the list is not kept: goals are matched by name.
    int goals = 0;
    // Looking up the goals of a in b finds those that b lacks, but not those that b has in excess;
    // the comparison of the counts after the loop finds these.
    for (const model::AhpGoal* x : a.Goals()) {
        ++goals;
        const model::AhpGoal* y = b.FindGoal(x->Name());
        if (!y) return "goal '" + x->Name() + "' missing";
        if (x->X != y->X || x->Y != y->Y)
            return "goal '" + x->Name() + "' at (" + std::to_string(x->X) + ", " +
                   std::to_string(x->Y) + ") reads back at (" + std::to_string(y->X) + ", " +
                   std::to_string(y->Y) + ")";
        if (Names(x->Subgoals()) != Names(y->Subgoals()))
            return "subgoals of '" + x->Name() + "' differ";
        if (Names(x->Supergoals()) != Names(y->Supergoals()))
            return "supergoals of '" + x->Name() + "' differ";
    }
    int goalsBack = 0;
    for ([[maybe_unused]] const model::AhpGoal* y : b.Goals())
        ++goalsBack;
    if (goals != goalsBack) return "goal count differs";
    return {};
}

// Every stated bound among the members of each goal's group as it is now, as the file
// holds it (the 17-character form). Bounds beyond the group (a member since removed) take
// no part in the model and are dropped at the goal's next rebuild.
std::string CompareBounds(const model::AhpHierarchy& a, const model::AhpHierarchy& b) {
    // Needs CompareStructure to have passed: the goal found in b is used without a null test.
    for (const model::AhpGoal* x : a.Goals()) {
        const model::AhpGoal* y = b.FindGoal(x->Name());
        const int n = x->GroupSize();
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                const engine::Real u = x->GetStatedBound(i, j);
                const engine::Real v = y->GetStatedBound(i, j);
                // An unset bound must be unset on both sides. Two set bounds are compared as text,
                // because the file keeps fewer digits than the live value may have; comparing the
                // numbers themselves would report that rounding as a difference.
                const bool same = engine::IsBound(u)
                                      ? engine::IsBound(v) &&
                                            model::FormatExponent17(u) == model::FormatExponent17(v)
                                      : !engine::IsBound(v);
                if (!same) {
                    std::ostringstream m;
                    m.precision(17);
                    m << "goal '" << x->Name() << "': the bound on w" << i << "/w" << j << " is "
                      << u << " and reads back as " << v;
                    return m.str();
                }
            }
        }
    }
    return {};
}

// The goals below the top goal (the top goal included), each once.
void Reachable(const model::AhpGoal* g, std::vector<const model::AhpGoal*>& out) {
    // A goal under several supergoals is met more than once but listed at the first meeting. The
    // same test ends the recursion if the links ever form a circle.
    if (std::find(out.begin(), out.end(), g) != out.end()) return;
    out.push_back(g);
    for (const model::AhpAlternative* s : g->Subgoals())
        if (const model::AhpGoal* sg = s->AsGoal()) Reachable(sg, out);
}

std::string Interval(const engine::WeightInterval& w) {
    std::ostringstream s;
    // 17 significant digits are enough to tell any two different doubles apart, so a difference in
    // the last bit can be seen in the message.
    s.precision(17);
    s << "[" << w.lower << ", " << w.upper << "]";
    return s.str();
}

// Holds each live interval against two copies with different demands: the one with the same bounds
// must agree exactly, the one from the file within the tolerance. Goals are matched by name and
// alternatives by index, so the copies need the same order of alternatives.
std::string CompareIntervals(const model::AhpHierarchy& live, const model::AhpHierarchy& fromFile,
                             const model::AhpHierarchy& sameBounds, CheckFigures& figures) {
    if (!live.TopGoal()) return {};
    ++figures.intervalChecks;
    std::vector<const model::AhpGoal*> goals;
    Reachable(live.TopGoal(), goals);
    const int n = live.Alternatives().Count();
    for (const model::AhpGoal* g : goals) {
        const model::AhpGoal* f = fromFile.FindGoal(g->Name());
        const model::AhpGoal* s = sameBounds.FindGoal(g->Name());
        if (!f || !s) return "goal '" + g->Name() + "' missing in the fresh copy";
        // Weights marked invalid may be stale, so the live model has to be recalculated before
        // this check.
        if (g->WeightInvalid()) return "goal '" + g->Name() + "' left out of date";
        for (int a = 0; a < n; ++a) {
            const engine::WeightInterval& w = g->GetWeights()[static_cast<std::size_t>(a)];
            const engine::WeightInterval& wf = f->GetWeights()[static_cast<std::size_t>(a)];
            const engine::WeightInterval& ws = s->GetWeights()[static_cast<std::size_t>(a)];
            ++figures.intervalsCompared;
            if (w == ws) ++figures.intervalsExact;
            // The largest of four differences, lower and upper end against each of the two copies.
            const double d = std::max({std::abs(w.lower - wf.lower), std::abs(w.upper - wf.upper),
                                       std::abs(w.lower - ws.lower), std::abs(w.upper - ws.upper)});
            figures.largestDifference = std::max(figures.largestDifference, d);
            const std::string where = "goal '" + g->Name() + "', alternative " +
                                      std::to_string(a + 1) + ": held " + Interval(w);
            // The same bounds give the same intervals to the last bit (a full
            // recomputation does not depend on what came before it); the file's
            // 11-digit bounds give them within the engine's tolerance.
            if (!(w == ws) || !(d <= engine::kRelTolerance))
                return where + ", fresh " + Interval(wf) + ", fresh with the same bounds " +
                       Interval(ws);
            // The ends may cross, or stray outside 0 and 1, by the tolerance at most. The
            // condition is written as a negation so that a NaN, which fails every such comparison,
            // is reported too.
            if (!(w.lower >= -engine::kRelTolerance && w.lower <= w.upper + engine::kRelTolerance &&
                  w.upper <= 1 + engine::kRelTolerance))
                return where + " is not an interval within [0, 1]";
        }
    }
    return {};
}

// The goal's matrix rebuilt from its stated bounds as the goal rebuilds it, without a
// vertex list or with one in wider limits (a large group seldom fits even in these). A
// rebuilt copy has an optimiser of its own: the program's keeps its state.
engine::ConstraintMatrix Rebuilt(const engine::ConstraintMatrix& held, bool withList) {
    // All work is done on this copy; the matrix held by the goal stays as it is.
    engine::ConstraintMatrix m = held;
    engine::ConstraintMatrix::VertexListLimits limits;
    if (!withList) {
        // Room for no vertices means that the rebuild keeps no list. The limits have to be set
        // before the first Rebuild for it to follow them.
        limits.vertices = 0;
    } else {
        limits.vertices = 1 << 14;
        limits.chainNodes = 1023;
        limits.work = 50000;
    }
    m.SetVertexListLimits(limits);
    const int n = held.Size();
    // A bound that loosens an earlier one asks for another rebuild, as in the goal.
    for (int rebuilds = 0; rebuilds < 1000; ++rebuilds) {
        // The stated bounds are copied out before the rebuild and given back one at a time after
        // it.
        std::array<std::array<engine::Real, engine::kMaxGroup>, engine::kMaxGroup> stated;
        for (int r = 1; r <= engine::kMaxGroup; ++r)
            for (int c = 1; c <= engine::kMaxGroup; ++c)
                stated[r - 1][c - 1] = m.StatedEntry(r, c);
        m.Rebuild(n);
        bool again = false;
        // Row and column are swapped between the two calls: the bound on the pair (1, 2) is read
        // by StatedEntry(2, 1), kept in stated[1][0] and given back by SetBound(1, 2, v). The
        // first bound that asks for another rebuild ends both loops, and the next round starts
        // with a new copy of the stated bounds.
        for (int i = 1; i <= n && !again; ++i)
            for (int j = 1; j <= n && !again; ++j)
                if (const engine::Real v = stated[j - 1][i - 1]; engine::IsBound(v))
                    again = m.SetBound(i, j, v) == engine::BoundEffect::kNeedsRebuild;
        if (!again) break;
    }
    return m;
}

// The intervals of the members of a region without a vertex list through the engine's
// optimiser rather than the closed form: w_a is the composite of subgoals whose weights
// are the unit vectors.
bool MemberIntervalsByOptimiser(const engine::ConstraintMatrix& m,
                                std::span<engine::WeightInterval> out) {
    const int n = m.Size();
    std::array<std::array<engine::WeightInterval, engine::kMaxGroup>, engine::kMaxGroup> unit;
    for (auto& row : unit)
        row.fill({0, 0});  // a default interval is [0, 1]
    std::array<const engine::WeightInterval*, engine::kMaxGroup> below{};
    for (int t = 0; t < n; ++t) {
        // With three members the rows are (1, 0, 0), (0, 1, 0) and (0, 0, 1), so the composite for
        // alternative 2 is w1*0 + w2*1 + w3*0 = w2, the member's own weight. The pointers in below
        // lead into unit, which must live until the call returns.
        unit[static_cast<std::size_t>(t)][static_cast<std::size_t>(t)] = {1, 1};
        below[static_cast<std::size_t>(t)] = unit[static_cast<std::size_t>(t)].data();
    }
    return m.CompositeIntervals(std::span(below.data(), static_cast<std::size_t>(n)), n, out);
}

// Recomputes each reachable goal's intervals from a rebuilt matrix and compares them with those
// the goal holds. The two may come from different algorithms, so they need to agree within the
// tolerance and not to the last bit.
std::string CrossCheckIntervals(const model::AhpHierarchy& live, CheckFigures& figures) {
    std::vector<const model::AhpGoal*> goals;
    Reachable(live.TopGoal(), goals);
    const int alternatives = live.Alternatives().Count();
    std::vector<engine::WeightInterval> out(static_cast<std::size_t>(alternatives));
    for (const model::AhpGoal* g : goals) {
        const engine::ConstraintMatrix& held = g->Constraints();
        const int n = held.Size();
        if (n == 0) continue;
        const bool bottom = g->Subgoals().Empty();
        // There are three cases. A goal that holds a vertex list is rebuilt without one. A bottom
        // goal without a list is also rebuilt without one, but solved by the optimiser in place of
        // the closed form. A higher goal without a list is rebuilt with the wider limits, in the
        // hope that a list fits.
        const bool byOptimiser = bottom && !held.HasVertexList();
        // The path the program's matrix did not take.
        const engine::ConstraintMatrix m = Rebuilt(held, !held.HasVertexList() && !bottom);
        bool computed = false;
        int count = 0;
        if (bottom) {
            // The members of a bottom goal are the alternatives themselves, so there is one
            // interval per member; out has room for one per alternative, hence the test before the
            // call.
            count = n;
            computed = count <= alternatives &&
                       (byOptimiser ? MemberIntervalsByOptimiser(m, out) : m.BottomIntervals(out));
        } else if (n <= g->Subgoals().Count()) {
            // The inputs are the weights the subgoals hold, not recomputed ones, so a difference
            // found here arises at this goal and is not carried up from below. A member that is
            // not a goal has no such weights, and the goal is then passed over.
            std::array<const engine::WeightInterval*, engine::kMaxGroup> below{};
            bool allGoals = true;
            for (int t = 0; t < n; ++t) {
                const model::AhpGoal* child = g->Subgoals()[t]->AsGoal();
                if (!child)
                    allGoals = false;
                else
                    below[static_cast<std::size_t>(t)] = child->GetWeights().data();
            }
            count = alternatives;
            computed = allGoals &&
                       m.CompositeIntervals(std::span(below.data(), static_cast<std::size_t>(n)),
                                            alternatives, out);
        }
        // An interval set that could not be computed is no failure; it is left out of the figures.
        if (!computed) continue;
        // A list may not fit even in the wider limits. The matrix then takes the same path as the
        // held one, and the comparison still runs but is not counted as one between paths.
        const bool otherPath = byOptimiser || m.HasVertexList() != held.HasVertexList();
        for (int a = 0; a < count; ++a) {
            const engine::WeightInterval& w = g->GetWeights()[static_cast<std::size_t>(a)];
            const engine::WeightInterval& o = out[static_cast<std::size_t>(a)];
            ++figures.intervalsCrossChecked;
            if (otherPath) ++figures.intervalsOtherPath;
            const double d = std::max(std::abs(w.lower - o.lower), std::abs(w.upper - o.upper));
            figures.largestPathDifference = std::max(figures.largestPathDifference, d);
            if (!(d <= engine::kRelTolerance))
                return "goal '" + g->Name() + "', alternative " + std::to_string(a + 1) +
                       ": held " + Interval(w) + ", recomputed " +
                       (byOptimiser            ? "by the optimiser "
                        : held.HasVertexList() ? "without a vertex list "
                                               : "with a vertex list ") +
                       Interval(o);
        }
    }
    return {};
}

}  // namespace

// True when there is an alternatives column and some other column comes first. An empty layout, or
// one that starts with the alternatives, gives false.
bool IntervalsKeptCurrent(const shell::HierarchyLayout& layout) {
    return layout.FirstColumn && layout.AltColumn && layout.FirstColumn.get() != layout.AltColumn;
}

// Writes the live model to fileName in files, so whatever that file held is replaced. The live
// model is const here; afterRecalculation gets the two copies instead.
std::string CheckModel(const model::AhpHierarchy& live, bool compareIntervals,
                       const dos::FileSystem& files, const std::string& fileName,
                       CheckFigures& figures,
                       const std::function<void(model::AhpHierarchy&)>& afterRecalculation) {
    ++figures.checks;
    const std::string text = model::FormatTav(live, fileName);
    model::SaveModel(files, fileName, live);
    const std::optional<std::string> saved = files.ReadFile(fileName);
    if (!saved) return "the saved file " + fileName + " cannot be read";
    // Comparing the bytes first separates a fault in writing the file from one in reading it back.
    if (*saved != text)
        return "the saved file differs from the model's text: " + FirstDifferentLine(text, *saved);

    std::unique_ptr<model::AhpHierarchy> back = model::ReadTav(*saved, fileName);
    if (!back) return "the saved file reads back as no hierarchy";
    // The structure goes first, since the steps below look goals up by name and rely on finding
    // them.
    if (std::string s = CompareStructure(live, *back); !s.empty()) return "read back: " + s;
    if (std::string s = CompareBounds(live, *back); !s.empty()) return "read back: " + s;

    if (!compareIntervals) return {};
    // A second copy with the program's bounds to the last bit.
    std::unique_ptr<model::AhpHierarchy> same = model::ReadTav(*saved, fileName);
    // The copy comes from the same text as the one just checked, so each goal is found. The loops
    // run to the largest group size, not the current one, so entries beyond the present group are
    // carried over as well.
    for (const model::AhpGoal* g : live.Goals()) {
        model::AhpGoal* copy = same->FindGoal(g->Name());
        for (int i = 1; i <= engine::kMaxGroup; ++i)
            for (int j = 1; j <= engine::kMaxGroup; ++j)
                copy->Constraints().RecordStated(i, j, g->Constraints().GetStatedBound(i, j));
    }
    // The bounds were replaced after the file was read, so the intervals have to be computed again
    // from them.
    same->Calculation();
    // Both copies get the same treatment, or they could not be held against the same live
    // intervals.
    if (afterRecalculation) {
        afterRecalculation(*back);
        afterRecalculation(*same);
    }
    if (std::string s = CompareIntervals(live, *back, *same, figures); !s.empty()) return s;
    return CrossCheckIntervals(live, figures);
}

}  // namespace soak
