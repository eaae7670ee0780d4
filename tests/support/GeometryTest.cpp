// BPoint, BRect (inclusive edges) and rgb_color.
#include <gtest/gtest.h>

#include "platform/support/GraphicsDefs.h"
#include "platform/support/Rect.h"

namespace {

// The operands are halves and whole numbers, which a float holds exactly, so exact equality is
// sound here and adding then subtracting b brings a back to (1, 2) with no rounding error.
TEST(Point, ArithmeticAndComparison) {
  BPoint a(1, 2), b(0.5f, -4);
  EXPECT_EQ(a + b, BPoint(1.5f, -2));
  EXPECT_EQ(a - b, BPoint(0.5f, 6));
  EXPECT_EQ(-a, BPoint(-1, -2));
  a += b;
  EXPECT_EQ(a, BPoint(1.5f, -2));
  a -= b;
  EXPECT_EQ(a, BPoint(1, 2));
  EXPECT_NE(a, b);
  a.Set(7, 8);
  EXPECT_EQ(a.x, 7);
  EXPECT_EQ(a.y, 8);
  EXPECT_EQ(BPoint(), B_ORIGIN);
}

TEST(Point, ConstrainToKeepsThePointInsideTheRectangle) {
  const BRect box(10, 20, 30, 40);
  struct Case {
    BPoint in, out;
  };
  // Each axis is clamped by itself: (30, 5) keeps x, which already lies on the right edge, while y
  // rises to the top edge at 20. A point on a corner, such as (10, 40), stays put because the
  // edges belong to the rectangle.
  for (const Case &c : {Case{{15, 25}, {15, 25}}, Case{{0, 0}, {10, 20}}, Case{{99, 99}, {30, 40}},
                        Case{{30, 5}, {30, 20}}, Case{{10, 40}, {10, 40}}}) {
    BPoint point = c.in;
    point.ConstrainTo(box);
    EXPECT_EQ(point, c.out) << c.in.x << "," << c.in.y;
  }
}

TEST(Rect, EdgesAreInclusive) {
  const BRect view(0, 0, 99, 49);  // 100 x 50 pixels
  // Width is right minus left, one less than the number of pixel columns covered: 99 - 0 = 99 for
  // 100 columns.
  EXPECT_EQ(view.Width(), 99);
  EXPECT_EQ(view.Height(), 49);
  EXPECT_EQ(view.IntegerWidth(), 99);
  EXPECT_EQ(view.IntegerHeight(), 49);
  EXPECT_EQ(BRect(0, 0, 10.25f, 3.5f).IntegerWidth(), 11);  // fractions round up
  EXPECT_EQ(BRect(0, 0, 10.25f, 3.5f).IntegerHeight(), 4);
  EXPECT_TRUE(view.IsValid());
  EXPECT_TRUE(BRect(5, 5, 5, 5).IsValid());  // one pixel
  EXPECT_FALSE(BRect().IsValid());
  EXPECT_FALSE(BRect(0, 0, -1, 10).IsValid());
  EXPECT_EQ(view.LeftTop(), BPoint(0, 0));
  EXPECT_EQ(view.RightBottom(), BPoint(99, 49));
  EXPECT_EQ(view.LeftBottom(), BPoint(0, 49));
  EXPECT_EQ(view.RightTop(), BPoint(99, 0));
}

TEST(Rect, ContainsPointsOnItsEdges) {
  const BRect r(0, 0, 99, 49);
  struct Case {
    BPoint point;
    bool inside;
  };
  // The point at -0.5 is outside although it is less than a pixel away: coordinates are compared
  // as they are, not rounded first.
  for (const Case &c : {Case{{0, 0}, true}, Case{{99, 49}, true}, Case{{50, 25}, true},
                        Case{{100, 10}, false}, Case{{10, 50}, false}, Case{{-0.5f, 10}, false}})
    EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(Rect, ContainmentIntersectionAndUnion) {
  const BRect a(0, 0, 10, 10);
  struct Case {
    BRect b;
    bool contains, intersects;
    BRect intersection, unionOf;
  };
  // An intersection takes the larger left and top and the smaller right and bottom, even when
  // nothing overlaps. For {11, 0, 20, 10} that gives left 11 and right 10, an invalid rectangle,
  // which is how a caller can tell that the two are disjoint.
  const Case cases[] = {
      {{2, 2, 8, 8}, true, true, {2, 2, 8, 8}, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, true, true, {0, 0, 10, 10}, {0, 0, 10, 10}},
      {{5, 5, 15, 15}, false, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{10, 10, 20, 20}, false, true, {10, 10, 10, 10}, {0, 0, 20, 20}},  // shares a corner pixel
      {{11, 0, 20, 10}, false, false, {11, 0, 10, 10}, {0, 0, 20, 10}},
      {{-5, 3, -1, 4}, false, false, {0, 3, -1, 4}, {-5, 0, 10, 10}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom);
    EXPECT_EQ(a.Contains(c.b), c.contains);
    EXPECT_EQ(a.Intersects(c.b), c.intersects);
    EXPECT_EQ(c.b.Intersects(a), c.intersects);
    EXPECT_EQ(a & c.b, c.intersection);
    EXPECT_EQ((a & c.b).IsValid(), c.intersects);
    EXPECT_EQ(a | c.b, c.unionOf);
  }
  // A default rectangle is invalid, so it neither meets nor lies within a.
  EXPECT_FALSE(a.Intersects(BRect()));
  EXPECT_FALSE(a.Contains(BRect()));
}

TEST(Rect, InsetAndOffsetForms) {
  BRect r(10, 20, 30, 40);
  EXPECT_EQ(r.InsetByCopy(2, 3), BRect(12, 23, 28, 37));
  EXPECT_EQ(r.InsetByCopy(BPoint(-1, -1)), BRect(9, 19, 31, 41));
  EXPECT_EQ(r, BRect(10, 20, 30, 40));  // copies leave it alone
  r.InsetBy(1, 1);
  EXPECT_EQ(r, BRect(11, 21, 29, 39));
  // The addresses are compared to show that the Self form returns the object itself, not a copy.
  // The call also undoes the inset by 1, which the next check relies on.
  EXPECT_EQ(&r.InsetBySelf(BPoint(-1, -1)), &r);
  EXPECT_EQ(r, BRect(10, 20, 30, 40));

  EXPECT_EQ(r.OffsetByCopy(5, -5), BRect(15, 15, 35, 35));
  r.OffsetBy(BPoint(1, 2));
  EXPECT_EQ(r, BRect(11, 22, 31, 42));
  EXPECT_EQ(r.OffsetBySelf(-1, -2), BRect(10, 20, 30, 40));
  r.OffsetTo(0, 0);
  EXPECT_EQ(r, BRect(0, 0, 20, 20));  // size kept
  EXPECT_EQ(r.OffsetToCopy(BPoint(5, 6)), BRect(5, 6, 25, 26));
  EXPECT_EQ(r.OffsetToSelf(1, 1).LeftTop(), BPoint(1, 1));

  r.Set(1, 2, 3, 4);
  EXPECT_EQ(r, BRect(BPoint(1, 2), BPoint(3, 4)));
  r.SetLeftTop(BPoint(0, 0));
  r.SetRightBottom(BPoint(9, 9));
  EXPECT_EQ(r, BRect(0, 0, 9, 9));
  // Each corner setter moves just its own two edges: (0, 0, 9, 9) becomes (-1, 0, 9, 10) here,
  // then (-1, -2, 11, 10) after the right top is set.
  r.SetLeftBottom(BPoint(-1, 10));
  r.SetRightTop(BPoint(11, -2));
  EXPECT_EQ(r, BRect(-1, -2, 11, 10));
  EXPECT_NE(r, BRect(-1, -2, 11, 11));
}

TEST(Color, ComparesAllFourComponents) {
  const rgb_color grey = {216, 216, 216, 255};
  // Equality with the three-argument form shows that alpha defaults to 255.
  EXPECT_EQ(grey, make_color(216, 216, 216));
  EXPECT_NE(grey, make_color(216, 216, 216, 254));
  EXPECT_NE(grey, make_color(216, 216, 215));
  EXPECT_EQ(B_TRANSPARENT_COLOR.alpha, 0);
  EXPECT_NE(B_TRANSPARENT_COLOR, make_color(0x77, 0x74, 0x77));
}

}  // namespace
