/*
 * Words a goal's pairwise weight bounds as English sentences. A bound says that member i weighs at
 * most value times as much as member j. PairsOf gathers the bounds on the same two members as
 * positions in goal.bounds, and AppliedSentence merges such a pair into one range, so both need
 * the same unchanged goal. The other functions word a single bound, the reason it had no effect,
 * and its status.
 */
#include "volink/report/bound_sentences.h"

#include <cmath>
#include <map>
#include <utility>

#include "volink/report/report_text.h"

namespace report {
namespace {

// A bound may name a member beyond the group. It is then called by its number counted from 1, so
// index 6 in a group of 4 gives "member 7", and name is not called.
std::string Who(const ReportGoal& goal, int k, const MemberName& name) {
    if (k >= 0 && k < static_cast<int>(goal.members.size())) return name(k);
    return "member " + std::to_string(k + 1);
}

std::string Weighs(const std::string& subject, const std::string& amount,
                   const std::string& object) {
    return subject + " weighs " + amount + " times as much as " + object;
}

}  // namespace

// For a bound with i = 2, j = 0 and value 3 the pair is (0, 2) and the position goes to lower, as
// w_0 / w_2 is at least 1/3. A later bound in the same direction replaces the earlier position.
// Pairs come out ordered by a, then b.
std::vector<PairBounds> PairsOf(const ReportGoal& goal) {
    std::map<std::pair<int, int>, PairBounds> pairs;
    for (int k = 0; k < static_cast<int>(goal.bounds.size()); ++k) {
        const ReportBound& b = goal.bounds[static_cast<std::size_t>(k)];
        const int a = std::min(b.i, b.j);
        const int c = std::max(b.i, b.j);
        PairBounds& p = pairs[{a, c}];
        p.a = a;
        p.b = c;
        // w_a <= v w_b bounds w_a / w_b from above; w_b <= v w_a from below.
        (b.i == a ? p.upper : p.lower) = k;
    }
    std::vector<PairBounds> out;
    for (auto& [key, p] : pairs)
        out.push_back(p);
    return out;
}

// An upper value of 0.5 and a lower value of 4 give the range 0.25 to 0.5; the product 0.125 is
// below 1, so the members swap and the range becomes 2 to 4. Nothing is returned when neither
// bound was applied.
std::optional<std::string> AppliedSentence(const ReportGoal& goal, const PairBounds& pair,
                                           const MemberName& name) {
    const auto applied = [&](const std::optional<int>& k) -> std::optional<double> {
        if (!k) return std::nullopt;
        const ReportBound& b = goal.bounds[static_cast<std::size_t>(*k)];
        if (b.status != BoundStatus::kApplied) return std::nullopt;
        return b.value;
    };
    const std::optional<double> upper = applied(pair.upper);
    const std::optional<double> reverse = applied(pair.lower);
    if (!upper && !reverse) return std::nullopt;
    int subject = pair.a, object = pair.b;
    // The ratio w_subject / w_object lies in [low, high]; 0 and infinity stand for no bound.
    double low = reverse ? 1 / *reverse : 0;
    // Infinity makes 1 / high come out as 0 on a swap, which again means no lower bound.
    double high = upper ? *upper : INFINITY;
    // The heavier member first, so that the numbers are at least 1 where they can be.
    const bool swap = upper && reverse ? low * high < 1 : upper ? high < 1 : low < 1;
    if (swap) {
        std::swap(subject, object);
        // Kept because low is overwritten before high is worked out from its old value.
        const double l = low;
        low = 1 / high;
        high = l > 0 ? 1 / l : INFINITY;
    }
    const std::string s = Who(goal, subject, name), o = Who(goal, object, name);
    if (low > 0 && std::isfinite(high)) {
        // Compared as text, so two limits that print alike give one figure.
        const std::string lo = RatioText(low), hi = RatioText(high);
        return Weighs(s, lo == hi ? lo : "between " + lo + " and " + hi, o);
    }
    if (low > 0) return Weighs(s, "at least " + RatioText(low), o);
    return Weighs(s, "at most " + RatioText(high), o);
}

std::string StatedSentence(const ReportGoal& goal, const ReportBound& bound,
                           const MemberName& name) {
    if (bound.i == bound.j)
        return Who(goal, bound.i, name) + " weighs at most " + RatioText(bound.value) +
               " times as much as itself";
    return Weighs(Who(goal, bound.i, name), "at most " + RatioText(bound.value),
                  Who(goal, bound.j, name));
}

std::optional<std::string> BoundReason(const ReportGoal& goal, const ReportBound& bound) {
    switch (bound.status) {
        case BoundStatus::kApplied:
            return std::nullopt;
        case BoundStatus::kImplied:
            return "already implied: the bounds before it give at most " +
                   RatioText(bound.upperBefore);
        case BoundStatus::kConflicting:
            return "not applied: it conflicts with the bounds before it, which give at least " +
                   RatioText(bound.lowerBefore);
        case BoundStatus::kNotRatio:
            // NaN shares this status with values not above 0, so it gets its own wording.
            return std::isnan(bound.value) ? "not applied: not a number"
                                           : "not applied: a ratio must be above 0";
        case BoundStatus::kSelf:
            return "not applied: a member compared with itself";
        case BoundStatus::kOutsideGroup:
            return "not applied: the goal has " + std::to_string(goal.members.size()) +
                   (goal.members.size() == 1 ? " member" : " members");
        case BoundStatus::kNotRebuilt:
            return std::string("not applied: the goal is not below the top goal");
    }
    return std::nullopt;
}

// An implied bound does not count as left out: the bounds before it already ensure it.
bool NotApplied(BoundStatus status) {
    return status != BoundStatus::kApplied && status != BoundStatus::kImplied;
}

std::string StatusName(BoundStatus status) {
    switch (status) {
        case BoundStatus::kApplied:
            return "applied";
        case BoundStatus::kImplied:
            return "implied";
        case BoundStatus::kConflicting:
            return "conflicting";
        case BoundStatus::kNotRatio:
            return "not a ratio";
        case BoundStatus::kSelf:
            return "self";
        case BoundStatus::kOutsideGroup:
            return "outside group";
        case BoundStatus::kNotRebuilt:
            return "not rebuilt";
    }
    return "";
}

}  // namespace report
