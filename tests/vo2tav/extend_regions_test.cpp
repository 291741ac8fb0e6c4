#include "vo2tav/extend_regions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "member_text.h"
#include "vo2tav/element_reader.h"
#include "vo2tav/status_text.h"

namespace vo2tav {
namespace {

using testing::Goal;
using testing::Member;
using testing::ThreeLeaves;

TEST(ExtendRegions, ChainsThroughAThirdElementWidenTheBound) {
    ConverterModel model;
    // Upper bounds 2 for (1,2), 4 for (1,3), 3 for (2,3); one member, so lower = upper.
    ASSERT_EQ(ReadFirstModel(ThreeLeaves("2 4 3"), model), kOk);
    ExtendRegions(model);
    const ModelElement& g = *model.At(0, 0);
    EXPECT_EQ(g.upper[PairSlot(1, 3)], 6.0f);  // 2 * 3
    EXPECT_EQ(g.upper[PairSlot(1, 2)], 2.0f);  // 4 * 1/3 < 2
    EXPECT_EQ(g.upper[PairSlot(2, 3)], 3.0f);  // 1/2 * 4 = 2 < 3
    // Lower bounds are 1 / the largest reverse chain: (2,1) via 3 gives 3 * 1/4 = 3/4,
    // (3,1) stays 1/4, (3,2) via 1 gives 1/4 * 2 = 1/2.
    EXPECT_EQ(g.lower[PairSlot(1, 2)], static_cast<float>(1.0 / 0.75));
    EXPECT_EQ(g.lower[PairSlot(1, 3)], 4.0f);
    EXPECT_EQ(g.lower[PairSlot(2, 3)], 2.0f);
    EXPECT_EQ(UpperRatio(g, 3, 2), 0.5f);
    EXPECT_EQ(UpperRatio(g, 2, 2), 1.0f);
}

TEST(ExtendRegions, OnePassOnly) {
    // 1 -> 2 -> 3 -> 4 with ratio 2 each: one pass reaches two steps (4), not three (8).
    ConverterModel model;
    const std::string text = Member(Goal("G", "@0,0", "@1,0 @1,1 @1,2 @1,3", "2 1 2 1 1 2"));
    ASSERT_EQ(ReadFirstModel(text, model), kOk);
    ExtendRegions(model);
    EXPECT_EQ(model.At(0, 0)->upper[PairSlot(1, 4)], 2.0f);  // chain 1-3-4 gives 1*2
    EXPECT_EQ(model.At(0, 0)->upper[PairSlot(1, 3)], 4.0f);  // chain 1-2-3 gives 2*2
}

TEST(ExtendRegions, ElementsWithMoreThanTenSubElementsWiden) {
    // Twelve sub-elements, all ratios 1 except (11,12) = 3 and (1,11) = 2: the chain
    // 1 -> 11 -> 12 allows 6 on (1,12), beyond a 10 x 10 work area.
    std::string conn;
    for (int k = 0; k < 12; ++k)
        conn += "@1," + std::to_string(k) + " ";
    std::string codes;
    for (int b = 2; b <= 12; ++b)
        for (int a = 1; a < b; ++a)
            codes += (a == 11 && b == 12) ? "3 " : (a == 1 && b == 11) ? "2 " : "1 ";
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel(Member(Goal("G", "@0,0", conn, codes)), model), kOk);
    ExtendRegions(model);
    EXPECT_EQ(model.At(0, 0)->upper[PairSlot(1, 12)], 6.0f);
}

TEST(ExtendRegions, SkipsNonPairwiseAndSingleConnectionElements) {
    ConverterModel model;
    ASSERT_EQ(
        ReadFirstModel(Member("[ \"G\" @0,0 \"d\" conn( @1,0 @1,1 @1,2 ) comp( 2 4 3 ) ]"), model),
        kOk);
    ExtendRegions(model);
    EXPECT_EQ(model.At(0, 0)->upper[PairSlot(1, 3)], 4.0f);  // undefined mode: unchanged
}

TEST(ExtendRegions, UnboundedRatiosStayUnbounded) {
    // Code 0 on (1,2) leaves its lower bound 0: w_2 / w_1 has no bound before and after.
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel(ThreeLeaves("0 2 2"), model), kOk);
    ExtendRegions(model);
    const ModelElement& g = *model.At(0, 0);
    EXPECT_TRUE(std::isinf(UpperRatio(g, 2, 1)));
    EXPECT_TRUE(std::isinf(UpperRatio(g, 3, 1)));      // through 3 -> 2 -> 1
    EXPECT_TRUE(std::isinf(g.upper[PairSlot(2, 3)]));  // w2/w1 unbounded, w1/w3 <= 2
    EXPECT_EQ(g.upper[PairSlot(1, 3)], 2.0f);
    EXPECT_EQ(g.upper[PairSlot(1, 2)], 1.0f);  // 0 before; 1 -> 3 -> 2 allows 2 * 1/2
    EXPECT_EQ(g.lower[PairSlot(2, 3)], 2.0f);
}

}  // namespace
}  // namespace vo2tav
