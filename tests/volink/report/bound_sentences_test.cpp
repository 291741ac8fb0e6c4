// Stated bounds as sentences: a pair read together, the heavier member first, and every
// bound that does not shape the region with its reason.

#include <gtest/gtest.h>

#include "volink/report/bound_sentences.h"

namespace report {
namespace {

// Checks how the bounds of one goal turn into English. Each test builds a goal by hand, lets
// PairsOf group its bounds by member pair, and then compares the sentences and reasons made from
// the goal, a pair or a single bound. No model file is read: a bound's status is set by hand, so
// the texts are tested apart from the code that decides which bounds apply.
ReportGoal TwoMembers(std::vector<ReportBound> bounds) {
    ReportGoal g;
    g.name = "G";
    g.members = {{"Safety", true, 1}, {"Price", true, 2}};
    g.bounds = std::move(bounds);
    return g;
}

// The bound (i, j, v) says that member i weighs at most v times as much as member j, with
// positions counted from 0. Stated and applied values are the same here, as suits a bound taken
// over unchanged.
ReportBound Applied(int i, int j, double v) {
    return {.i = i, .j = j, .value = v, .status = BoundStatus::kApplied, .applied = v};
}

// Answers "Price" for every position but 0, even one past the end. A sentence that expects "member
// 3" therefore also proves that the name function's answer was not used for a position outside the
// goal.
const MemberName kPlain = [](int k) { return k == 0 ? std::string("Safety") : "Price"; };

// For the pair (0, 1), a bound (0, 1, v) limits the ratio from above and a bound (1, 0, v) limits
// it from below by 1/v. Applied(0, 1, 3) with Applied(1, 0, 0.5) gives 1/0.5 = 2 up to 3. When
// both limits come out equal, as with 2 and 0.5, one number is said instead of a range.
TEST(BoundSentences, ReadsAPairsAppliedBoundsTogether) {
    const struct {
        std::vector<ReportBound> bounds;
        std::string sentence;
    } cases[] = {
        {{Applied(0, 1, 3), Applied(1, 0, 0.5)},
         "Safety weighs between 2 and 3 times as much as Price"},
        // The heavier member comes first, so the numbers are at least 1.
        {{Applied(0, 1, 1), Applied(1, 0, 3)},
         "Price weighs between 1 and 3 times as much as Safety"},
        {{Applied(0, 1, 4)}, "Safety weighs at most 4 times as much as Price"},
        {{Applied(0, 1, 0.5)}, "Price weighs at least 2 times as much as Safety"},
        {{Applied(1, 0, 0.25)}, "Safety weighs at least 4 times as much as Price"},
        {{Applied(1, 0, 2)}, "Price weighs at most 2 times as much as Safety"},
        {{Applied(0, 1, 2), Applied(1, 0, 0.5)}, "Safety weighs 2 times as much as Price"},
        {{Applied(0, 1, 1.0 / 3), Applied(1, 0, 5)},
         "Price weighs between 3 and 5 times as much as Safety"},
    };
    for (const auto& c : cases) {
        const ReportGoal g = TwoMembers(c.bounds);
        const auto pairs = PairsOf(g);
        // Must stop the test on failure, since pairs[0] is read next. Two bounds in opposite
        // directions still make one pair.
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(AppliedSentence(g, pairs[0], kPlain), c.sentence);
        for (const ReportBound& b : g.bounds)
            EXPECT_EQ(BoundReason(g, b), std::nullopt);
    }
}

TEST(BoundSentences, GivesTheReasonOfEveryBoundThatIsNotApplied) {
    // The earlier bound w0 <= 1 * w1 means w1/w0 is at least 1, so asking for w1 <= 0.5 * w0
    // cannot hold with it. That limit of 1 is what lowerBefore carries into the reason.
    const ReportBound conflicting{
        .i = 1, .j = 0, .value = 0.5, .status = BoundStatus::kConflicting, .lowerBefore = 1};
    const ReportGoal g = TwoMembers({Applied(0, 1, 1), conflicting});
    const auto pairs = PairsOf(g);
    ASSERT_EQ(pairs.size(), 1u);
    // upper and lower are positions in g.bounds, not values. The pair records the conflicting
    // bound as its lower one too, so the applied sentence has to look at the status and leave it
    // out.
    EXPECT_EQ(pairs[0].upper, 0);
    EXPECT_EQ(pairs[0].lower, 1);
    EXPECT_EQ(AppliedSentence(g, pairs[0], kPlain),
              "Safety weighs at most 1 times as much as Price");
    // A stated bound keeps the direction and number it was given; it is not turned round to put
    // the heavier member first, as an applied one is.
    EXPECT_EQ(StatedSentence(g, conflicting, kPlain),
              "Price weighs at most 0.5 times as much as Safety");
    EXPECT_EQ(BoundReason(g, conflicting),
              "not applied: it conflicts with the bounds before it, which give at least 1");
    EXPECT_TRUE(NotApplied(conflicting.status));

    const struct {
        ReportBound bound;
        std::string stated, reason;
        bool notApplied;
    } cases[] = {
        {{.i = 0, .j = 1, .value = 3, .status = BoundStatus::kImplied, .upperBefore = 2},
         "Safety weighs at most 3 times as much as Price",
         "already implied: the bounds before it give at most 2",
         false},
        {{.i = 0, .j = 1, .value = 0, .status = BoundStatus::kNotRatio},
         "Safety weighs at most 0 times as much as Price",
         "not applied: a ratio must be above 0",
         true},
        {{.i = 1, .j = 1, .value = 2, .status = BoundStatus::kSelf},
         "Price weighs at most 2 times as much as itself",
         "not applied: a member compared with itself",
         true},
        {{.i = 2, .j = 0, .value = 2, .status = BoundStatus::kOutsideGroup},
         "member 3 weighs at most 2 times as much as Safety",
         "not applied: the goal has 2 members",
         true},
        {{.i = 0, .j = 1, .value = 2, .status = BoundStatus::kNotRebuilt},
         "Safety weighs at most 2 times as much as Price",
         "not applied: the goal is not below the top goal",
         true},
    };
    for (const auto& c : cases) {
        // The bound stands alone in its goal, so PairsOf must give a pair even for a member
        // compared with itself or a position outside the goal; at(0) throws if it does not.
        const ReportGoal one = TwoMembers({c.bound});
        EXPECT_EQ(StatedSentence(one, c.bound, kPlain), c.stated);
        EXPECT_EQ(BoundReason(one, c.bound), c.reason);
        // An implied bound counts as not "not applied", although it has a reason and adds nothing
        // to the applied sentence.
        EXPECT_EQ(NotApplied(c.bound.status), c.notApplied);
        // A pair whose one bound is not applied has no sentence of applied bounds.
        EXPECT_EQ(AppliedSentence(one, PairsOf(one).at(0), kPlain), std::nullopt);
    }
}

TEST(BoundSentences, PairsComeInMemberOrder) {
    ReportGoal g;
    g.members = {{"A", false, 0}, {"B", false, 1}, {"C", false, 2}};
    // The order differs from the pair order on purpose, so that the positions expected below show
    // both the sorting and the link back to each bound.
    g.bounds = {Applied(1, 2, 2), Applied(2, 0, 3), Applied(0, 1, 4), Applied(1, 0, 1)};
    const auto pairs = PairsOf(g);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(std::make_pair(pairs[0].a, pairs[0].b), std::make_pair(0, 1));
    EXPECT_EQ(pairs[0].upper, 2);
    EXPECT_EQ(pairs[0].lower, 3);
    EXPECT_EQ(std::make_pair(pairs[1].a, pairs[1].b), std::make_pair(0, 2));
    // The only bound between members 0 and 2 is (2, 0, 3), at position 1. It runs from the later
    // member to the earlier one, so it fills lower and leaves upper empty.
    EXPECT_EQ(pairs[1].upper, std::nullopt);
    EXPECT_EQ(pairs[1].lower, 1);
    EXPECT_EQ(std::make_pair(pairs[2].a, pairs[2].b), std::make_pair(1, 2));
}

}  // namespace
}  // namespace report
