// Pixel coverage, view colours, clipping, scrolling and partial updates.

#include <limits>

#include "InterfaceTestSupport.h"

namespace interface_test {
namespace {

constexpr uint32_t kWhite = Argb(255, 255, 255);
constexpr uint32_t kBlack = Argb(0, 0, 0);

class DrawingTest : public InterfaceTest {
 protected:
  // A window 200 x 100 whose only view covers it and paints with `paint`.
  display::WindowId ShowPainting(std::function<void(BView *)> paint, PaintView **view = nullptr) {
    fWindow = new TestWindow();
    auto *painter = new PaintView(BRect(0, 0, 199, 99), std::move(paint));
    painter->SetViewColor(255, 255, 255);
    fWindow->AddChild(painter);
    if (view != nullptr) *view = painter;
    return ShowAndWait(fWindow);
  }
  void TearDown() override {
    if (fWindow != nullptr) QuitWindow(fWindow);
    InterfaceTest::TearDown();
  }
  TestWindow *fWindow = nullptr;
};

TEST_F(DrawingTest, FillRectCoversExactlyItsInclusivePixels) {
  display::WindowId id = ShowPainting([](BView *view) { view->FillRect(BRect(10, 20, 109, 69)); });
  BRect box;
  EXPECT_EQ(CountPixels(id, kBlack, &box), 100 * 50);
  EXPECT_EQ(box, BRect(10, 20, 109, 69));
}

struct StrokeCase {
  float pen;
  int64_t ringPixels;  // for a 20 x 10 rectangle
};

TEST_F(DrawingTest, StrokeRectPaintsRingsInsideTheRect) {
  // Pen 1 is the outer ring of the rect's pixels, pen 2 the outer two rings.
  const StrokeCase cases[] = {{1, 20 * 10 - 18 * 8}, {2, 20 * 10 - 16 * 6}};
  for (const StrokeCase &test : cases) {
    SCOPED_TRACE(test.pen);
    display::WindowId id = ShowPainting([&](BView *view) {
      view->SetPenSize(test.pen);
      view->StrokeRect(BRect(30, 40, 49, 49));
    });
    BRect box;
    EXPECT_EQ(CountPixels(id, kBlack, &box), test.ringPixels);
    EXPECT_EQ(box, BRect(30, 40, 49, 49));
    EXPECT_EQ(Display().Pixel(id, 30 + int(test.pen), 40 + int(test.pen)), kWhite);
    EXPECT_EQ(Display().Pixel(id, 30 + int(test.pen) - 1, 45), kBlack);
    QuitWindow(fWindow);
    fWindow = nullptr;
  }
}

TEST_F(DrawingTest, ViewColourIsFilledBeforeDrawAndTransparentLeavesTheParent) {
  fWindow = new TestWindow();
  auto *parent = new PaintView(BRect(0, 0, 199, 99));
  parent->SetViewColor(0, 0, 255);
  auto *coloured = new PaintView(BRect(10, 10, 59, 59));
  coloured->SetViewColor(255, 0, 0);
  auto *clear = new PaintView(BRect(100, 10, 149, 59));
  clear->SetViewColor(B_TRANSPARENT_COLOR);
  parent->AddChild(coloured);
  parent->AddChild(clear);
  fWindow->AddChild(parent);
  display::WindowId id = ShowAndWait(fWindow);
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0)), 50 * 50);
  EXPECT_EQ(Display().Pixel(id, 120, 30), Argb(0, 0, 255));
  EXPECT_EQ(coloured->drawCount, 1);
}

TEST_F(DrawingTest, ChildrenAreClippedToTheirParents) {
  fWindow = new TestWindow();
  auto *parent = new PaintView(BRect(20, 20, 69, 59));
  parent->SetViewColor(255, 255, 255);
  // The child reaches far outside its parent and paints everywhere.
  auto *child =
      new PaintView(BRect(-30, -30, 99, 99), [](BView *view) { view->FillRect(view->Bounds()); });
  parent->AddChild(child);
  fWindow->AddChild(parent);
  display::WindowId id = ShowAndWait(fWindow);
  BRect box;
  EXPECT_EQ(CountPixels(id, kBlack, &box), 50 * 40);
  EXPECT_EQ(box, BRect(20, 20, 69, 59));
}

TEST_F(DrawingTest, ScrolledViewsDrawAtTheirScrollPosition) {
  PaintView *view = nullptr;
  display::WindowId id =
      ShowPainting([](BView *target) { target->FillRect(BRect(50, 30, 59, 39)); }, &view);
  ChangeAndWait(fWindow, [&] { view->ScrollTo(45, 20); });
  BRect box;
  EXPECT_EQ(CountPixels(id, kBlack, &box), 100);
  EXPECT_EQ(box, BRect(5, 10, 14, 19));
}

TEST_F(DrawingTest, ShapesReachingIntoTheVisiblePartOnlyByAnEdgeAreDrawnThere) {
  // Each shape lies mostly outside what a scrolled child view shows, and
  // reaches into it only by an edge, a slanting stretch or a descender.
  // What shows must match, pixel for pixel, the same shapes drawn wholly in
  // view in a larger window.
  auto paint = [](BView *view, BPoint o) {
    view->PushState();  // every Draw() starts from the same pen and font
    view->SetPenSize(2);
    view->FillRect(BRect(0, 60, 100, 70).OffsetByCopy(o));        // its last column
    view->StrokeRect(BRect(10, 80, 101, 120).OffsetByCopy(o));    // its right side
    view->FillEllipse(o + BPoint(98, 100), 4, 4);                 // its right part
    view->StrokeLine(o + BPoint(60, 200), o + BPoint(300, -20));  // both ends out of sight
    view->DrawString("WWWWWWWWWW", o + BPoint(40, 100));          // runs in from the left
    view->SetFontSize(40);
    view->DrawString("gjpqy", o + BPoint(150, 45));  // its descenders only
    view->PopState();
  };
  // The child shows view coordinates [100, 259] x [50, 129] at window
  // pixels [20, 179] x [10, 89]: window pixel p shows p + (80, 40).
  fWindow = new TestWindow();
  auto *parent = new PaintView(BRect(0, 0, 199, 99));
  parent->SetViewColor(255, 255, 255);
  auto *child = new PaintView(BRect(20, 10, 179, 89), [&](BView *view) { paint(view, BPoint()); });
  child->SetViewColor(255, 255, 255);
  parent->AddChild(child);
  fWindow->AddChild(parent);
  display::WindowId id = ShowAndWait(fWindow);
  ChangeAndWait(fWindow, [&] { child->ScrollTo(100, 50); });

  // The reference draws everything 100 further right and down, all in view:
  // window pixel p there shows what window pixel p - (180, 140) shows above.
  auto *whole = new TestWindow(BRect(0, 0, 499, 349), "Reference");
  auto *wholeView =
      new PaintView(BRect(0, 0, 499, 349), [&](BView *view) { paint(view, BPoint(100, 100)); });
  wholeView->SetViewColor(255, 255, 255);
  whole->AddChild(wholeView);
  display::WindowId referenceId = ShowAndWait(whole);

  std::vector<uint32_t> shown, reference;
  int32_t width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
  ASSERT_TRUE(Display().CopyFrame(id, &shown, &width, &height));
  ASSERT_TRUE(Display().CopyFrame(referenceId, &reference, &referenceWidth, &referenceHeight));
  QuitWindow(whole);
  int inked = 0, differences = 0;
  for (int y = 10; y <= 89; ++y) {
    for (int x = 20; x <= 179; ++x) {
      uint32_t pixel = shown[size_t(y) * width + x];
      inked += pixel != kWhite;
      differences += pixel != reference[size_t(y + 140) * referenceWidth + x + 180];
    }
  }
  EXPECT_GT(inked, 200);  // the shapes do reach in
  EXPECT_EQ(differences, 0);
}

TEST_F(DrawingTest, AnInvalidatedRectangleIsRedrawnAndNothingElse) {
  fWindow = new TestWindow();
  auto *left = new PaintView(BRect(0, 0, 99, 99));
  auto *right = new PaintView(BRect(100, 0, 199, 99));
  fWindow->AddChild(left);
  fWindow->AddChild(right);
  display::WindowId id = ShowAndWait(fWindow);
  ASSERT_TRUE(fWindow->Lock());
  left->drawCount = right->drawCount = 0;
  // Paint a mark outside Draw(); only the invalid area may be repainted.
  left->SetHighColor(0, 255, 0);
  left->FillRect(BRect(0, 0, 99, 99));
  left->Invalidate(BRect(10, 20, 29, 29));
  fWindow->Unlock();
  ASSERT_TRUE(fWindow->Sync());
  ASSERT_TRUE(fWindow->Lock());
  EXPECT_EQ(left->drawCount, 1);
  EXPECT_EQ(left->lastUpdate, BRect(10, 20, 29, 29));
  EXPECT_EQ(right->drawCount, 0);
  fWindow->Unlock();
  EXPECT_EQ(CountPixels(id, Argb(0, 255, 0)), 100 * 100 - 20 * 10);
  EXPECT_EQ(Display().Pixel(id, 10, 20), kWhite);
}

TEST_F(DrawingTest, LinesIncludeBothEndsAndMoveThePen) {
  BPoint pen;
  display::WindowId id = ShowPainting([&](BView *view) {
    view->MovePenTo(10, 10);
    view->StrokeLine(BPoint(19, 10));
    pen = view->PenLocation();
  });
  BRect box;
  EXPECT_EQ(CountPixels(id, kBlack, &box), 10);
  EXPECT_EQ(box, BRect(10, 10, 19, 10));
  EXPECT_EQ(pen, BPoint(19, 10));
}

// A stroke of a whole number of pixels covers whole pixels, wherever its
// coordinates fall: every pixel it touches is the pen's colour (none is
// blended with the background), and it covers the rows or columns the
// toolkit's rule names.
TEST_F(DrawingTest, WholePixelStrokesCoverWholePixelsOnly) {
  struct Case {
    const char *name;
    float pen;
    std::function<void(BView *)> draw;
    BRect covered;      // the bounding box of the pen's pixels
    int64_t penPixels;  // how many there are
  };
  const Case cases[] = {
      {"1-pixel line at a whole row: that row", 1,
       [](BView *v) { v->StrokeLine(BPoint(10, 20), BPoint(59, 20)); }, BRect(10, 20, 59, 20), 50},
      {"2-pixel line at a whole row: that row and the one below", 2,
       [](BView *v) { v->StrokeLine(BPoint(10, 20), BPoint(59, 20)); }, BRect(10, 20, 60, 21),
       51 * 2},
      {"3-pixel line: its row and one each side", 3,
       [](BView *v) { v->StrokeLine(BPoint(10, 20), BPoint(59, 20)); }, BRect(9, 19, 60, 21),
       52 * 3},
      {"2-pixel vertical line at a whole column: that column and the next", 2,
       [](BView *v) { v->StrokeLine(BPoint(30, 10), BPoint(30, 49)); }, BRect(30, 10, 31, 50),
       2 * 41},
      {"2-pixel line at a half row: the row the half rounds to and the next", 2,
       [](BView *v) { v->StrokeLine(BPoint(10, 20.5f), BPoint(59, 20.5f)); }, BRect(10, 21, 60, 22),
       51 * 2},
      {"2-pixel outline at whole edges: the outer two rings", 2,
       [](BView *v) { v->StrokeRect(BRect(10, 10, 59, 39)); }, BRect(10, 10, 59, 39),
       50 * 30 - 46 * 26},
      {"2-pixel outline at half edges: two rows, moved to whole pixels", 2,
       [](BView *v) { v->StrokeRect(BRect(10.5f, 7.5f, 59.5f, 39.5f)); }, BRect(11, 8, 60, 40),
       50 * 33 - 46 * 29},
      {"a fill at half edges covers whole pixels too", 1,
       [](BView *v) { v->FillRect(BRect(10.5f, 7.5f, 19.5f, 9.5f)); }, BRect(11, 8, 20, 10),
       10 * 3},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    display::WindowId id = ShowPainting([&](BView *view) {
      view->SetPenSize(test.pen);
      test.draw(view);
    });
    BRect box;
    EXPECT_EQ(CountPixels(id, kBlack, &box), test.penPixels);
    EXPECT_EQ(box, test.covered);
    EXPECT_EQ(CountPixels(id, kWhite) + test.penPixels, 200 * 100) << "blended pixels";
    QuitWindow(fWindow);
    fWindow = nullptr;
  }
}

TEST_F(DrawingTest, EllipsesStayInsideTheirRectAndLowColourPatternsUseIt) {
  display::WindowId id = ShowPainting([](BView *view) {
    view->FillEllipse(BPoint(50, 50), 20, 10);
    view->SetLowColor(255, 255, 0);
    view->FillRect(BRect(150, 10, 159, 19), B_SOLID_LOW);
  });
  BRect box;
  int64_t inked = CountPixels(id, kBlack, &box);
  EXPECT_GT(inked, 400);      // most of pi * 20.5 * 10.5
  EXPECT_LT(inked, 41 * 21);  // never the whole box
  EXPECT_TRUE(BRect(30, 40, 70, 60).Contains(box));
  EXPECT_EQ(CountPixels(id, Argb(255, 255, 0)), 100);
}

struct ModeCase {
  const char *name;
  drawing_mode mode;
  pattern fill;
  uint32_t evenPixel;  // at (10, 10): a set bit of B_MIXED_COLORS
  uint32_t oddPixel;   // at (11, 10): a clear bit
};

TEST_F(DrawingTest, DrawingModesAndPatternsCombineHighLowAndBackground) {
  // High (255, 0, 0) at half alpha, low (0, 0, 255), over a white view.
  const ModeCase cases[] = {
      {"copy solid", B_OP_COPY, B_SOLID_HIGH, Argb(255, 0, 0), Argb(255, 0, 0)},
      {"copy mixed", B_OP_COPY, B_MIXED_COLORS, Argb(255, 0, 0), Argb(0, 0, 255)},
      {"over mixed", B_OP_OVER, B_MIXED_COLORS, Argb(255, 0, 0), kWhite},
      {"over low", B_OP_OVER, B_SOLID_LOW, kWhite, kWhite},
      {"alpha solid", B_OP_ALPHA, B_SOLID_HIGH, Argb(255, 127, 127), Argb(255, 127, 127)},
  };
  for (const ModeCase &test : cases) {
    SCOPED_TRACE(test.name);
    display::WindowId id = ShowPainting([&](BView *view) {
      view->SetHighColor(255, 0, 0, 128);
      view->SetLowColor(0, 0, 255);
      view->SetDrawingMode(test.mode);
      view->FillRect(BRect(10, 10, 17, 17), test.fill);
    });
    uint32_t even = Display().Pixel(id, 10, 10), odd = Display().Pixel(id, 11, 10);
    // Blending may round either way by one step.
    auto near = [](uint32_t a, uint32_t b) {
      for (int shift = 0; shift < 32; shift += 8) {
        int da = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
        if (da < -1 || da > 1) return false;
      }
      return true;
    };
    EXPECT_TRUE(near(even, test.evenPixel)) << std::hex << even;
    EXPECT_TRUE(near(odd, test.oddPixel)) << std::hex << odd;
    QuitWindow(fWindow);
    fWindow = nullptr;
  }
}

TEST_F(DrawingTest, HidingAViewUncoversItsParentAndShowingItRedrawsIt) {
  fWindow = new TestWindow();
  auto *parent = new PaintView(BRect(0, 0, 199, 99));
  parent->SetViewColor(0, 0, 255);
  auto *child = new PaintView(BRect(10, 10, 29, 29));
  child->SetViewColor(255, 0, 0);
  parent->AddChild(child);
  fWindow->AddChild(parent);
  display::WindowId id = ShowAndWait(fWindow);
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0)), 400);
  ChangeAndWait(fWindow, [&] { child->Hide(); });
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0)), 0);
  EXPECT_TRUE(child->IsHidden());
  ChangeAndWait(fWindow, [&] { child->Show(); });
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0)), 400);
}

TEST_F(DrawingTest, ShapesWithNonFiniteSizesDrawNothingAndSpoilNoLaterDrawing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::function<void(BView *)> bad[] = {
      [&](BView *view) { view->FillRoundRect(BRect(0, 0, 50, 50), nan, nan); },
      [&](BView *view) { view->StrokeRoundRect(BRect(0, 0, 50, 50), nan, 4); },
      [&](BView *view) { view->FillEllipse(BRect(-inf, 0, inf, 50)); },
      [&](BView *view) { view->StrokeEllipse(BRect(0, -inf, 50, inf)); },
      [&](BView *view) { view->DrawString("x", BPoint(nan, nan)); },
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    SCOPED_TRACE(i);
    display::WindowId id = ShowPainting([&](BView *view) {
      bad[i](view);
      view->SetHighColor(0, 0, 0);
      view->FillRect(BRect(100, 60, 109, 69));
    });
    EXPECT_EQ(Display().Pixel(id, 105, 65), kBlack) << "the window can still draw";
    QuitWindow(fWindow);
    fWindow = nullptr;
  }
}

TEST_F(DrawingTest, AViewThatLeavesTheWindowInItsDrawTakesItsChildrenWithItUndrawn) {
  fWindow = new TestWindow();
  int detachedDraws = 0;
  auto *leaving = new PaintView(BRect(0, 0, 99, 99), [&](BView *view) { view->RemoveSelf(); });
  auto *child = new PaintView(BRect(10, 10, 49, 49), [&](BView *view) {
    if (view->Window() == nullptr) ++detachedDraws;
  });
  leaving->AddChild(child);
  fWindow->AddChild(leaving);
  ShowAndWait(fWindow);
  ASSERT_TRUE(fWindow->Lock());
  EXPECT_EQ(leaving->drawCount, 1);
  EXPECT_EQ(leaving->Window(), nullptr);
  EXPECT_EQ(detachedDraws, 0) << "a view out of the window is not drawn";
  fWindow->Unlock();
  delete leaving;
}

}  // namespace
}  // namespace interface_test
