// Where a screen point lies in the columns, and the cursor Locate and FindPosition leave.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "volink/model/ahp_object.h"
#include "volink/shell/hierarchy_layout.h"

namespace layouttest {
namespace {

using shell::HierarchyLayout;
using shell::LayoutColumn;

// Two columns: x 100 with A (y 150) and B (y 200), x 400 with C (y 150) and D (y 250).
class LocateTest : public ::testing::Test {
  protected:
    LocateTest() {
        auto left = std::make_unique<LayoutColumn>();
        left->X = 100;
        Chain(layout, *left, {&a, &b}, 100);
        auto right = std::make_unique<LayoutColumn>();
        right->X = 400;
        Chain(layout, *right, {&c, &d}, 400);
        layout.FirstColumn = std::move(left);
        layout.FirstColumn->Next = std::move(right);
    }

    static void Chain(HierarchyLayout& layout, LayoutColumn& column,
                      std::vector<model::AhpAlternative*> elements, int x) {
        column.FirstElement = elements.front();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            elements[i]->X = static_cast<std::int16_t>(x);
            layout.SetNextInColumn(*elements[i],
                                   i + 1 < elements.size() ? elements[i + 1] : nullptr);
        }
    }

    static int ColumnX(const LayoutColumn* c) { return c ? c->X : -1; }
    static std::string NameOf(const model::AhpAlternative* e) { return e ? e->Name() : "-"; }

    model::AhpAlternative a{"A"}, b{"B"}, c{"C"}, d{"D"};
    HierarchyLayout layout;
};

TEST_F(LocateTest, CodeAndCursorTable) {
    a.Y = 150;
    b.Y = 200;
    c.Y = 150;
    d.Y = 250;
    struct Case {
        int x, y;
        int code;
        int movedX;     // x afterwards
        int cur, prev;  // column X, -1 for none
        std::string curElement, prevElement;
    };
    const Case cases[] = {
        // Left of everything.
        {-9, 200, shell::kFarLeft, -9, 100, -1, "-", "-"},
        {-8, 200, shell::kNearLeft, -8, 100, -1, "-", "-"},
        {49, 200, shell::kNearLeft, 49, 100, -1, "-", "-"},
        // On the left column: x moves onto it; y against A (150) and B (200).
        {50, 200, shell::kOnElement, 100, 100, -1, "B", "A"},
        {150, 100, shell::kInColumn, 100, 100, -1, "A", "-"},
        {150, 131, shell::kInColumn, 100, 100, -1, "A", "-"},
        {150, 132, shell::kNearLeft, 100, 100, -1, "A", "-"},
        {100, 141, shell::kNearLeft, 100, 100, -1, "A", "-"},
        {100, 142, shell::kOnElement, 100, 100, -1, "A", "-"},
        {100, 158, shell::kOnElement, 100, 100, -1, "A", "-"},
        {100, 159, shell::kNearRight, 100, 100, -1, "B", "A"},  // near below A, far above B
        {100, 168, shell::kNearRight, 100, 100, -1, "B", "A"},
        {100, 175, shell::kInColumn, 100, 100, -1, "B", "A"},
        {100, 182, shell::kNearLeft, 100, 100, -1, "B", "A"},
        {100, 215, shell::kNearRight, 100, 100, -1, "-", "B"},  // near below the last
        {100, 219, shell::kInColumn, 100, 100, -1, "-", "B"},
        // Between the columns.
        {151, 200, shell::kNearRight, 151, 400, 100, "-", "-"},
        {208, 200, shell::kNearRight, 208, 400, 100, "-", "-"},
        {209, 200, shell::kFarLeft, 209, 400, 100, "-", "-"},
        {291, 200, shell::kFarLeft, 291, 400, 100, "-", "-"},
        {292, 200, shell::kNearLeft, 292, 400, 100, "-", "-"},
        // On the right column, then right of everything.
        {350, 250, shell::kOnElement, 400, 400, 100, "D", "C"},
        {450, 200, shell::kInColumn, 400, 400, 100, "D", "C"},
        {451, 250, shell::kNearRight, 451, -1, 400, "-", "-"},
        {508, 250, shell::kNearRight, 508, -1, 400, "-", "-"},
        {509, 250, shell::kFarRight, 509, -1, 400, "-", "-"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "(" << k.x << ", " << k.y << ")");
        layout.PrevElement = layout.CurElement = &d;  // stale cursor from before
        int x = k.x;
        EXPECT_EQ(shell::Locate(layout, x, k.y), k.code);
        EXPECT_EQ(x, k.movedX);
        EXPECT_EQ(ColumnX(layout.CurColumn), k.cur);
        EXPECT_EQ(ColumnX(layout.PrevColumn), k.prev);
        EXPECT_EQ(NameOf(layout.CurElement), k.curElement);
        EXPECT_EQ(NameOf(layout.PrevElement), k.prevElement);
    }
}

TEST_F(LocateTest, EmptyLayoutIsRightOfEverything) {
    HierarchyLayout empty;
    int x = 300;
    EXPECT_EQ(shell::Locate(empty, x, 200), shell::kFarRight);
    EXPECT_EQ(empty.CurColumn, nullptr);
    EXPECT_EQ(empty.PrevColumn, nullptr);
}

TEST_F(LocateTest, FindPositionOfColumnsAndElements) {
    LayoutColumn* right = layout.FirstColumn->Next.get();
    shell::FindPosition(layout, right, &d);
    EXPECT_EQ(layout.CurColumn, right);
    EXPECT_EQ(layout.PrevColumn, layout.FirstColumn.get());
    EXPECT_EQ(layout.CurElement, &d);
    EXPECT_EQ(layout.PrevElement, &c);

    shell::FindPosition(layout, layout.FirstColumn.get(), &a);
    EXPECT_EQ(layout.PrevColumn, nullptr);
    EXPECT_EQ(layout.CurElement, &a);
    EXPECT_EQ(layout.PrevElement, nullptr);

    // No element asked for: the column only, no element cursor left over.
    shell::FindPosition(layout, right, nullptr);
    EXPECT_EQ(layout.CurColumn, right);
    EXPECT_EQ(layout.CurElement, nullptr);

    // A column not in the layout: walked off the end, the last column to the left.
    LayoutColumn stray;
    shell::FindPosition(layout, &stray, &a);
    EXPECT_EQ(layout.CurColumn, nullptr);
    EXPECT_EQ(layout.PrevColumn, right);
    EXPECT_EQ(layout.CurElement, nullptr);
}

TEST(LayoutColumnTest, LongChainIsFreedWithoutRecursion) {
    HierarchyLayout layout;
    LayoutColumn* last = nullptr;
    for (int i = 0; i < 1'000'000; ++i) {
        auto column = std::make_unique<LayoutColumn>();
        LayoutColumn* raw = column.get();
        if (last)
            last->Next = std::move(column);
        else
            layout.FirstColumn = std::move(column);
        last = raw;
    }
    layout.AltColumn = last;
    shell::ResetLayout(layout);
    EXPECT_EQ(layout.FirstColumn, nullptr);
    EXPECT_EQ(layout.AltColumn, nullptr);
}

}  // namespace
}  // namespace layouttest
