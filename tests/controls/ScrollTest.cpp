// Scroll bars and scroll views: layout, range and steps, dragging, arrows,
// the track, the wheel, and a target that scrolls by itself.

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

// A target that remembers the scroll view it was told about.
class Target : public BView {
 public:
  explicit Target(BRect frame)
      : BView(frame, "target", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW) {}
  void TargetedByScrollView(BScrollView *view) override { scrollView = view; }
  BScrollView *scrollView = nullptr;
};

class ScrollTest : public ControlsTest {
 protected:
  void OpenScrollView(border_style border = B_PLAIN_BORDER) {
    Open([&](BWindow *w) {
      target = new Target(BRect(10, 10, 295, 195));
      scroll =
          new BScrollView("scroller", target, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true, border);
      w->AddChild(scroll);
      vertical = scroll->ScrollBar(B_VERTICAL);
      horizontal = scroll->ScrollBar(B_HORIZONTAL);
      vertical->SetRange(0, 200);
      vertical->SetProportion(0.5f);
      vertical->SetSteps(1, 50);
      horizontal->SetRange(0, 100);
      horizontal->SetSteps(4, 40);
    });
  }
  float TargetTop() {
    float top = -1;
    Locked([&] { top = target->Bounds().top; });
    return top;
  }
  float VerticalValue() {
    float value = -1;
    Locked([&] { value = vertical->Value(); });
    return value;
  }

  Target *target = nullptr;
  BScrollView *scroll = nullptr;
  BScrollBar *vertical = nullptr;
  BScrollBar *horizontal = nullptr;
};

TEST_F(ScrollTest, LaysTheTargetAndBarsOutInsideTheBorder) {
  struct BorderCase {
    border_style border;
    float inset;
  };
  for (BorderCase test :
       {BorderCase{B_PLAIN_BORDER, 1}, BorderCase{B_FANCY_BORDER, 2}, BorderCase{B_NO_BORDER, 0}}) {
    SCOPED_TRACE(test.inset);
    OpenScrollView(test.border);
    Locked([&] {
      float b = test.inset;
      EXPECT_EQ(target->scrollView, scroll);
      EXPECT_EQ(scroll->Frame(), BRect(10 - b, 10 - b, 295 + b + 14, 195 + b + 14));
      EXPECT_EQ(target->Frame(), BRect(b, b, b + 285, b + 185));
      EXPECT_EQ(vertical->Frame(), BRect(b + 286, b, b + 299, b + 185));
      EXPECT_EQ(horizontal->Frame(), BRect(b, b + 186, b + 285, b + 199));
      EXPECT_EQ(vertical->Target(), target);
      // Resizing keeps the bars at the edges and the target between them.
      scroll->ResizeBy(20, 10);
      EXPECT_EQ(target->Frame(), BRect(b, b, b + 305, b + 195));
      EXPECT_EQ(vertical->Frame(), BRect(b + 306, b, b + 319, b + 195));
      EXPECT_EQ(horizontal->Frame(), BRect(b, b + 196, b + 305, b + 209));
    });
    window->Lock();
    window->Quit();
    window = nullptr;
  }
}

TEST_F(ScrollTest, KeepsRangeProportionAndStepsAsSet) {
  OpenScrollView();
  Locked([&] {
    horizontal->SetRange(0, 601);
    horizontal->SetProportion(0.399f);
    horizontal->SetSteps(1, 199.5f);
    float min = -1, max = -1, small = -1, large = -1;
    horizontal->GetRange(&min, &max);
    horizontal->GetSteps(&small, &large);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 601);
    EXPECT_FLOAT_EQ(horizontal->Proportion(), 0.399f);
    EXPECT_EQ(small, 1);
    EXPECT_EQ(large, 199.5f);
    horizontal->SetProportion(3);
    EXPECT_EQ(horizontal->Proportion(), 1);
    horizontal->SetRange(10, 5);  // max below min
    horizontal->GetRange(&min, &max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 10);
  });
}

TEST_F(ScrollTest, AnEmptyRangeKeepsTheTargetAtZero) {
  OpenScrollView();
  Locked([&] {
    vertical->SetValue(120);
    EXPECT_EQ(target->Bounds().top, 120);
    vertical->SetRange(0, 0);
    EXPECT_EQ(vertical->Value(), 0);
    EXPECT_EQ(target->Bounds().top, 0);
    vertical->SetValue(40);
    EXPECT_EQ(target->Bounds().top, 0);
  });
  // Nothing to scroll: clicks and the wheel do nothing either.
  Click(vertical, BPoint(7, 180));
  BPoint over = InWindow(target, BPoint(50, 50));
  Display().InjectWheel(id, over.x, over.y, 0, 2);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(TargetTop(), 0);
}

TEST_F(ScrollTest, DraggingTheThumbScrollsTheTargetInProportion) {
  OpenScrollView();
  // The bar is 186 long: arrows of 14 leave a track of 158, half of it
  // the thumb (79), which travels 79 over the range of 200.
  BPoint grab = InWindow(vertical, BPoint(7, 14 + 40));
  Display().InjectMouseMoved(id, grab.x, grab.y);
  Display().InjectMouseDown(id, grab.x, grab.y);
  Display().InjectMouseMoved(id, grab.x, grab.y + 39.5f, display::kButtonPrimary);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(TargetTop(), 100);
  // Past the end of the track the value stops at the range's end.
  Display().InjectMouseMoved(id, grab.x + 50, grab.y + 500, display::kButtonPrimary);
  Display().InjectMouseUp(id, grab.x + 50, grab.y + 500);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(TargetTop(), 200);
  EXPECT_EQ(VerticalValue(), 200);
}

TEST_F(ScrollTest, ArrowsStepSmallAndTheTrackStepsLarge) {
  OpenScrollView();
  Click(vertical, BPoint(7, 180));  // the down arrow
  EXPECT_EQ(TargetTop(), 1);
  Click(vertical, BPoint(7, 160));  // the track below the thumb
  EXPECT_EQ(TargetTop(), 51);
  Click(vertical, BPoint(7, 3));  // the up arrow
  EXPECT_EQ(TargetTop(), 50);
  Click(horizontal, BPoint(280, 7));  // the right arrow
  float left = -1;
  Locked([&] { left = target->Bounds().left; });
  EXPECT_EQ(left, 4);
}

TEST_F(ScrollTest, HoldingAnArrowRepeatsUntilReleased) {
  OpenScrollView();
  BPoint arrow = InWindow(vertical, BPoint(7, 180));
  Display().InjectMouseDown(id, arrow.x, arrow.y);
  EXPECT_TRUE(WaitFor([&] { return VerticalValue() >= 4; }));
  Display().InjectMouseUp(id, arrow.x, arrow.y);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(TargetTop(), VerticalValue());
}

TEST_F(ScrollTest, TheWheelOverTheTargetOrTheBarScrolls) {
  OpenScrollView();
  BPoint over = InWindow(target, BPoint(100, 100));
  Display().InjectWheel(id, over.x, over.y, 0, 1);
  ASSERT_TRUE(window->Settle());
  // Three lines of at least 16 units, no more than the large step (50).
  EXPECT_EQ(TargetTop(), 48);
  BPoint bar = InWindow(vertical, BPoint(7, 100));
  Display().InjectWheel(id, bar.x, bar.y, 0, -2);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(TargetTop(), 0);
  Display().InjectWheel(id, over.x, over.y, 1, 0);
  ASSERT_TRUE(window->Settle());
  float left = -1;
  Locked([&] { left = target->Bounds().left; });
  EXPECT_EQ(left, 40);
}

// Desktop habits: Shift turns a vertical wheel turn into a sideways one
// over the target, and the wheel over the horizontal bar scrolls sideways.
TEST_F(ScrollTest, ShiftWheelAndTheWheelOverTheHorizontalBarScrollSideways) {
  OpenScrollView();
  auto leftTop = [&] {
    BPoint corner;
    Locked([&] { corner = target->Bounds().LeftTop(); });
    return corner;
  };
  BPoint over = InWindow(target, BPoint(100, 100));
  Display().InjectWheel(id, over.x, over.y, 0, 1, B_SHIFT_KEY);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(leftTop(), BPoint(40, 0));
  Display().InjectWheel(id, over.x, over.y, 0, -1, B_SHIFT_KEY);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(leftTop(), BPoint(0, 0));
  BPoint bar = InWindow(horizontal, BPoint(100, 7));
  Display().InjectWheel(id, bar.x, bar.y, 0, 1);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(leftTop(), BPoint(40, 0));
  // Without Shift the same turn over the target scrolls down.
  Display().InjectWheel(id, over.x, over.y, 0, 1);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(leftTop(), BPoint(40, 48));
}

TEST_F(ScrollTest, ATargetScrolledByOtherMeansMovesTheBar) {
  OpenScrollView();
  Locked([&] {
    target->ScrollTo(0, 30);
    EXPECT_EQ(vertical->Value(), 30);
    target->ScrollBy(0, 500);  // past the range: the bar shows its end
    EXPECT_EQ(vertical->Value(), 200);
  });
}

TEST_F(ScrollTest, ABarOutlivesItsDeletedTarget) {
  OpenScrollView();
  Locked([&] {
    scroll->RemoveChild(target);
    delete target;
    target = nullptr;
    EXPECT_EQ(vertical->Target(), nullptr);
    vertical->SetValue(10);
    EXPECT_EQ(vertical->Value(), 10);
  });
}

TEST_F(ScrollTest, AScrollViewForgetsABarTakenOutOfIt) {
  OpenScrollView();
  Locked([&] {
    scroll->RemoveChild(vertical);
    delete vertical;
    vertical = nullptr;
    EXPECT_EQ(scroll->ScrollBar(B_VERTICAL), nullptr);
    EXPECT_EQ(scroll->ScrollBar(B_HORIZONTAL), horizontal);
  });
  // The wheel over the target, with no vertical bar left, scrolls sideways.
  BPoint over = InWindow(target, BPoint(100, 100));
  Display().InjectWheel(id, over.x, over.y, 0, 1);
  ASSERT_TRUE(window->Settle());
  Locked([&] {
    EXPECT_EQ(target->Bounds().top, 0);
    EXPECT_EQ(target->Bounds().left, 40);
  });
}

}  // namespace
}  // namespace controls_test
