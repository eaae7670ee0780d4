// A view's drawing scale: drawing, bounds, scrolling, invalidation and the
// points of mouse and wheel messages are all in the view's own units, the
// window converting once where it meets the view.

#include <cmath>

#include "InterfaceTestSupport.h"

namespace interface_test {
namespace {

constexpr uint32_t kWhite = Argb(255, 255, 255);
constexpr uint32_t kBlack = Argb(0, 0, 0);

// A paint view that also records where its mouse and wheel messages land.
class ScaledView : public PaintView {
 public:
  using PaintView::PaintView;
  void MouseDown(BPoint where) override { down = where; }
  void MessageReceived(BMessage *message) override {
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
      message->FindPoint("where", &wheelWhere);
      message->FindInt32("modifiers", &wheelModifiers);
      return;
    }
    PaintView::MessageReceived(message);
  }
  BPoint down{-1, -1};
  BPoint wheelWhere{-1, -1};
  int32 wheelModifiers = -1;
};

class ViewScaleTest : public InterfaceTest {
 protected:
  // A window 200 x 100 whose only view covers it at `scale`.
  display::WindowId ShowScaled(float scale, std::function<void(BView *)> paint) {
    fWindow = new TestWindow();
    fView = new ScaledView(BRect(0, 0, 199, 99), std::move(paint));
    fView->SetViewColor(255, 255, 255);
    fView->SetScale(scale);
    fWindow->AddChild(fView);
    return ShowAndWait(fWindow);
  }
  void CloseWindow() {
    if (fWindow != nullptr) QuitWindow(fWindow);
    fWindow = nullptr;
    fView = nullptr;
  }
  void TearDown() override {
    CloseWindow();
    InterfaceTest::TearDown();
  }
  TestWindow *fWindow = nullptr;
  ScaledView *fView = nullptr;
};

TEST_F(ViewScaleTest, ShapesAndBoundsAreInTheViewsUnits) {
  struct Case {
    float scale;
    BRect bounds;      // Bounds() of the 200 x 100 pixel view
    BRect covered;     // the window pixels of FillRect(10, 10, 19, 14)
    BRect lineCovers;  // ... of a 2-unit line from (30, 20) to (39, 20)
  };
  const Case cases[] = {
      {1, BRect(0, 0, 199, 99), BRect(10, 10, 19, 14), BRect(30, 20, 40, 21)},
      {2, BRect(0, 0, 99, 49), BRect(20, 20, 39, 29), BRect(60, 40, 81, 43)},
      {0.5f, BRect(0, 0, 399, 199), BRect(5, 5, 9, 7), BRect(15, 10, 19, 10)},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.scale);
    BRect bounds;
    display::WindowId id = ShowScaled(test.scale, [&](BView *view) {
      bounds = view->Bounds();
      view->FillRect(BRect(10, 10, 19, 14));
    });
    EXPECT_EQ(bounds, test.bounds);
    BRect box;
    EXPECT_EQ(CountPixels(id, kBlack, &box),
              (test.covered.IntegerWidth() + 1) * int64_t(test.covered.IntegerHeight() + 1));
    EXPECT_EQ(box, test.covered);
    CloseWindow();

    id = ShowScaled(test.scale, [](BView *view) {
      view->SetPenSize(2);
      view->StrokeLine(BPoint(30, 20), BPoint(39, 20));
    });
    EXPECT_EQ(CountPixels(id, kBlack, &box) + CountPixels(id, kWhite), 200 * 100)
        << "a stroke of whole pixels blends none";
    EXPECT_EQ(box, test.lineCovers);
    CloseWindow();
  }
}

TEST_F(ViewScaleTest, NoStrokeIsThinnerThanOnePixel) {
  display::WindowId id = ShowScaled(0.1f, [](BView *view) {
    view->StrokeLine(BPoint(100, 500), BPoint(1000, 500));  // window row 50
  });
  BRect box;
  EXPECT_EQ(CountPixels(id, kBlack, &box), 91);
  EXPECT_EQ(box, BRect(10, 50, 100, 50));
}

TEST_F(ViewScaleTest, TextFollowsTheScale) {
  auto inkWidth = [&](float scale) {
    display::WindowId id =
        ShowScaled(scale, [](BView *view) { view->DrawString("MMMM", BPoint(5, 30)); });
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    int left = width, right = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixels[size_t(y) * width + x] != kWhite)
          left = std::min(left, x), right = std::max(right, x);
    CloseWindow();
    return right - left + 1;
  };
  const int actual = inkWidth(1), doubled = inkWidth(2);
  EXPECT_GT(actual, 20);
  EXPECT_NEAR(doubled, 2 * actual, 4);
}

TEST_F(ViewScaleTest, ScrollingAndInvalidationAreInTheViewsUnits) {
  display::WindowId id = ShowScaled(2, [](BView *view) { view->FillRect(BRect(50, 30, 59, 39)); });
  ChangeAndWait(fWindow, [&] { fView->ScrollTo(45, 20); });
  BRect box;
  EXPECT_EQ(CountPixels(id, kBlack, &box), 20 * 20);
  EXPECT_EQ(box, BRect(10, 20, 29, 39));

  ASSERT_TRUE(fWindow->Lock());
  EXPECT_EQ(fView->Bounds(), BRect(45, 20, 144, 69));
  fView->drawCount = 0;
  fView->Invalidate(BRect(60, 30, 69, 34));
  fWindow->Unlock();
  ASSERT_TRUE(fWindow->Sync());
  ASSERT_TRUE(fWindow->Lock());
  EXPECT_EQ(fView->drawCount, 1);
  EXPECT_EQ(fView->lastUpdate, BRect(60, 30, 69, 34));
  // A new scale keeps the scroll position and redraws.
  fView->SetScale(1);
  EXPECT_EQ(fView->Bounds(), BRect(45, 20, 244, 119));
  fWindow->Unlock();
  ASSERT_TRUE(fWindow->Sync());
  EXPECT_EQ(CountPixels(id, kBlack, &box), 10 * 10);
  EXPECT_EQ(box, BRect(5, 10, 14, 19));
}

TEST_F(ViewScaleTest, MouseAndWheelPointsArriveInTheViewsUnits) {
  display::WindowId id = ShowScaled(4, nullptr);
  ASSERT_TRUE(fWindow->Lock());
  fView->ScrollTo(10, 5);
  fWindow->Unlock();
  // Pixels and units both have their centres at whole coordinates; the
  // view's unit 10 spans the window's first four pixels, [-0.5, 3.5].
  // Window point 41 is then the view's 10 + (41 + 0.5) / 4 - 0.5 = 19.875,
  // inside unit 20; window point 22 is the view's 10.125, inside unit 10.
  ASSERT_TRUE(Display().InjectMouseDown(id, 41, 22));
  ASSERT_TRUE(Display().InjectMouseUp(id, 41, 22));
  display::Event wheel;
  wheel.type = display::EventType::kMouseWheel;
  wheel.window = id;
  wheel.x = 81;
  wheel.y = 2;
  wheel.wheelY = 1;
  wheel.modifiers = B_CONTROL_KEY;
  ASSERT_TRUE(Display().Inject(wheel));
  ASSERT_TRUE(fWindow->Sync());
  ASSERT_TRUE(fWindow->Lock());
  EXPECT_EQ(std::lround(fView->down.x), 20);
  EXPECT_EQ(std::lround(fView->down.y), 10);
  EXPECT_FLOAT_EQ(fView->down.x, 19.875f);
  EXPECT_FLOAT_EQ(fView->down.y, 10.125f);
  EXPECT_EQ(std::lround(fView->wheelWhere.x), 30);
  EXPECT_EQ(std::lround(fView->wheelWhere.y), 5);
  EXPECT_EQ(fView->wheelModifiers, int32(B_CONTROL_KEY));
  fWindow->Unlock();
}

TEST_F(ViewScaleTest, AScrollBarsValuesAreTheScaledViewsUnits) {
  fWindow = new TestWindow(BRect(100, 100, 299, 199));
  fView = new ScaledView(BRect(0, 0, 199 - B_V_SCROLL_BAR_WIDTH, 99), [](BView *view) {
    view->SetHighColor(255, 0, 0);
    view->FillRect(BRect(100, 4, 109, 9));
  });
  fView->SetViewColor(255, 255, 255);
  fView->SetScale(0.5f);
  auto *scrollView =
      new BScrollView("scroll", fView, B_FOLLOW_ALL_SIDES, 0, false, true, B_NO_BORDER);
  fWindow->AddChild(scrollView);
  display::WindowId id = ShowAndWait(fWindow);
  ChangeAndWait(fWindow, [&] {
    BScrollBar *bar = scrollView->ScrollBar(B_VERTICAL);
    bar->SetRange(0, 1000);
    bar->SetValue(4);
  });
  ASSERT_TRUE(fWindow->Lock());
  EXPECT_EQ(fView->Bounds().top, 4);
  fWindow->Unlock();
  // The rectangle of units 100 .. 109 across and 4 .. 9 down shows at
  // window columns 50 .. 54, scrolled up to the window's top by 4 units.
  BRect box;
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0), &box), 5 * 3);
  EXPECT_EQ(box, BRect(50, 0, 54, 2));
}

TEST_F(ViewScaleTest, ScalesThatAreNotFiniteAndPositiveAreIgnored) {
  BView view(BRect(0, 0, 99, 99), "loose", B_FOLLOW_NONE, 0);
  for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
    view.SetScale(bad);
    EXPECT_EQ(view.Scale(), 1.0f);
  }
  view.SetScale(3);
  EXPECT_EQ(view.Scale(), 3.0f);
}

}  // namespace
}  // namespace interface_test
