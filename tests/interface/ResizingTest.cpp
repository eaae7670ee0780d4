// Resizing modes and frame events.

#include "InterfaceTestSupport.h"

namespace interface_test {
namespace {

// Checks how views keep or change their frames when a parent is resized, which of them are told,
// and how the view tree treats children and coordinates. The resizing rules are a table of
// expected frames that one test walks through. Views are mostly built without a window, as layout
// takes effect within the resizing call itself; only the frame event test puts them in a window,
// and it too reads its results right after the call.
struct FollowCase {
  const char *name;
  uint32 mode;
  BRect grown;   // after the parent grows by (40, 20)
  BRect shrunk;  // after the parent shrinks by (20, 10)
};

// A child framed (10, 20, 49, 59) in a parent 200 x 100.
const FollowCase kFollowCases[] = {
    {"none", B_FOLLOW_NONE, BRect(10, 20, 49, 59), BRect(10, 20, 49, 59)},
    {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 20, 49, 59), BRect(10, 20, 49, 59)},
    {"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(50, 20, 89, 59), BRect(-10, 20, 29, 59)},
    {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 20, 89, 59),
     BRect(10, 20, 29, 59)},
    {"h centre", B_FOLLOW_H_CENTER | B_FOLLOW_TOP, BRect(30, 20, 69, 59), BRect(0, 20, 39, 59)},
    {"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 40, 49, 79), BRect(10, 10, 49, 49)},
    {"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 20, 49, 79),
     BRect(10, 20, 49, 49)},
    {"v centre", B_FOLLOW_LEFT | B_FOLLOW_V_CENTER, BRect(10, 30, 49, 69), BRect(10, 15, 49, 54)},
    {"all sides", B_FOLLOW_ALL_SIDES, BRect(10, 20, 89, 79), BRect(10, 20, 29, 49)},
    {"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 40, 89, 79),
     BRect(-10, 10, 29, 49)},
    {"vertical only", B_FOLLOW_BOTTOM, BRect(10, 40, 49, 79), BRect(10, 10, 49, 49)},
    {"horizontal only", B_FOLLOW_RIGHT, BRect(50, 20, 89, 59), BRect(-10, 20, 29, 59)},
};

TEST(ResizingModeTest, EveryRuleFollowsAGrowingAndShrinkingParent) {
  for (const FollowCase &test : kFollowCases) {
    SCOPED_TRACE(test.name);
    BView parent(BRect(0, 0, 199, 99), "parent", B_FOLLOW_NONE, 0);
    // Allocated with new because the parent deletes its children when it goes out of scope.
    BView *child = new BView(BRect(10, 20, 49, 59), "child", test.mode, 0);
    parent.AddChild(child);
    // The parent becomes 240 x 120. A child tied to the right moves by the full 40, from 10 to 50;
    // a centred one moves by half, from 10 to 30.
    parent.ResizeBy(40, 20);
    EXPECT_EQ(child->Frame(), test.grown);
    // Counted from the grown size, so the net change is -20 and -10, as the table expects. A child
    // tied to the right goes from 50 to -10: frames may leave the parent and are not clamped.
    parent.ResizeBy(-60, -30);
    EXPECT_EQ(child->Frame(), test.shrunk);
    // The steps add up to zero (40 - 60 + 20 and 20 - 30 + 10), so a rule that lost or rounded a
    // part on the way would show here.
    parent.ResizeBy(20, 10);
    EXPECT_EQ(child->Frame(), BRect(10, 20, 49, 59)) << "the way back restores the frame";
  }
}

TEST(ResizingModeTest, GrandchildrenFollowTheirResizedParent) {
  BView top(BRect(0, 0, 99, 99), "top", B_FOLLOW_NONE, 0);
  BView *middle = new BView(BRect(0, 0, 99, 99), "middle", B_FOLLOW_ALL, 0);
  BView *inner = new BView(BRect(80, 80, 89, 89), "inner", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, 0);
  top.AddChild(middle);
  middle->AddChild(inner);
  // Sizes are distances between edges, so 149 means 150 pixels. The top view grows by 50 and 20,
  // the middle one grows with it, and the inner one moves from (80, 80) to (130, 100) at an
  // unchanged size.
  top.ResizeTo(149, 119);
  EXPECT_EQ(middle->Frame(), BRect(0, 0, 149, 119));
  EXPECT_EQ(inner->Frame(), BRect(130, 100, 139, 109));
}

// Counts the calls of each frame hook and keeps the last arguments, so a missing call can be told
// from a repeated one.
class FrameEventView : public BView {
 public:
  FrameEventView(BRect frame, uint32 mode, uint32 flags) : BView(frame, "events", mode, flags) {}
  void FrameResized(float width, float height) override {
    ++resized;
    lastSize = BPoint(width, height);
  }
  void FrameMoved(BPoint where) override {
    ++moved;
    lastPosition = where;
  }
  int resized = 0, moved = 0;
  BPoint lastSize, lastPosition;
};

class FrameEventsTest : public InterfaceTest {};

TEST_F(FrameEventsTest, OnlyViewsWithFrameEventsHearOfResizesAndMoves) {
  TestWindow *window = new TestWindow();
  auto *listening = new FrameEventView(BRect(0, 0, 49, 49), B_FOLLOW_ALL, B_FRAME_EVENTS);
  auto *deaf = new FrameEventView(BRect(0, 60, 49, 99), B_FOLLOW_ALL, 0);
  auto *mover =
      new FrameEventView(BRect(60, 0, 79, 19), B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_FRAME_EVENTS);
  // Held to the end of the test, so the window's own thread cannot touch the views between steps;
  // Quit() also expects the lock to be held.
  ASSERT_TRUE(window->Lock());
  window->AddChild(listening);
  window->AddChild(deaf);
  window->AddChild(mover);
  window->ResizeBy(10, 20);
  EXPECT_EQ(listening->resized, 1);
  // The new size is 49 + 10 and 49 + 20.
  EXPECT_EQ(listening->lastSize, BPoint(59, 69));
  EXPECT_EQ(deaf->resized, 0);
  EXPECT_EQ(deaf->moved, 0);
  // Without the flag the view is still resized, by the same 10 and 20; the flag decides only
  // whether the hooks are called.
  EXPECT_EQ(deaf->Frame(), BRect(0, 60, 59, 119));
  // Following the right edge shifts the view from 60 to 70 at the same size, so it hears of a move
  // and not of a resize.
  EXPECT_EQ(mover->moved, 1);
  EXPECT_EQ(mover->resized, 0);
  EXPECT_EQ(mover->lastPosition, BPoint(70, 0));
  listening->MoveTo(5, 5);
  EXPECT_EQ(listening->moved, 1);
  listening->ResizeTo(59, 69);  // unchanged: no event
  EXPECT_EQ(listening->resized, 1);
  window->Quit();
}

TEST(ViewTreeTest, ChildrenAreOwnedOrderedAndFound) {
  BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
  BView *a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
  BView *b = new BView(BRect(0, 0, 9, 9), "b", B_FOLLOW_NONE, 0);
  BView *c = new BView(BRect(0, 0, 9, 9), "c", B_FOLLOW_NONE, 0);
  parent.AddChild(a);
  parent.AddChild(c);
  // The second argument names the sibling to insert before, which makes the order a, b, c although
  // b is added last.
  parent.AddChild(b, c);
  ASSERT_EQ(parent.CountChildren(), 3);
  EXPECT_EQ(parent.ChildAt(0), a);
  EXPECT_EQ(parent.ChildAt(1), b);
  EXPECT_EQ(parent.ChildAt(2), c);
  // An index past either end gives null.
  EXPECT_EQ(parent.ChildAt(3), nullptr);
  EXPECT_EQ(parent.ChildAt(-1), nullptr);
  EXPECT_EQ(a->NextSibling(), b);
  EXPECT_EQ(c->NextSibling(), nullptr);
  EXPECT_EQ(b->PreviousSibling(), a);
  EXPECT_EQ(a->PreviousSibling(), nullptr);
  EXPECT_EQ(b->Parent(), &parent);
  EXPECT_EQ(parent.FindView("c"), c);
  EXPECT_EQ(parent.FindView("missing"), nullptr);
  parent.AddChild(a);  // already has a parent: refused
  EXPECT_EQ(parent.CountChildren(), 3);
  EXPECT_TRUE(parent.RemoveChild(b));
  // The second removal finds that b is no longer a child and returns false.
  EXPECT_FALSE(parent.RemoveChild(b));
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(parent.CountChildren(), 2);
  delete b;  // the caller owns a removed child; a and c go with the parent
}

TEST(ViewGeometryTest, BoundsFollowScrollingAndConversionsRoundTrip) {
  BView parent(BRect(0, 0, 199, 199), "parent", B_FOLLOW_NONE, 0);
  BView *child = new BView(BRect(20, 30, 119, 79), "child", B_FOLLOW_NONE, 0);
  parent.AddChild(child);
  EXPECT_EQ(child->Bounds(), BRect(0, 0, 99, 49));
  // Scrolling moves the origin of the child's own coordinates. The bounds start at (15, 5) with
  // their size unchanged, and the frame in the parent stays put.
  child->ScrollTo(15, 5);
  EXPECT_EQ(child->Bounds(), BRect(15, 5, 114, 54));
  EXPECT_EQ(child->Frame(), BRect(20, 30, 119, 79));
  // Conversion takes off the bounds' origin and adds the frame's: 15 - 15 + 20 = 20 and 5 - 5 + 30
  // = 30.
  EXPECT_EQ(child->ConvertToParent(BPoint(15, 5)), BPoint(20, 30));
  EXPECT_EQ(child->ConvertFromParent(BPoint(20, 30)), BPoint(15, 5));
  BRect rect(16, 6, 20, 10);
  EXPECT_EQ(child->ConvertFromParent(child->ConvertToParent(rect)), rect);
  // The point lies outside the scrolled bounds, which start at (15, 5); conversion must work there
  // too.
  EXPECT_EQ(child->ConvertFromScreen(child->ConvertToScreen(BPoint(3, 4))), BPoint(3, 4));
  float width = 0, height = 0;
  // A plain view prefers its current size, again as distances between edges, and scrolling does
  // not alter it.
  child->GetPreferredSize(&width, &height);
  EXPECT_EQ(width, 99);
  EXPECT_EQ(height, 49);
}

}  // namespace
}  // namespace interface_test
