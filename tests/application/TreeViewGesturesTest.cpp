// Moving through the tree picture on the memory display: a drag pans by the
// dragged distance at any zoom; with the focus the arrows, Page Up/Down and
// Home/End scroll; a double click zooms to a box and a double click on
// empty picture returns; Zoom to Fit on a thousand pairs fills the view both
// ways and zooming in eases back to uniform scale; the zoom is shown for a
// moment; the overview shows while zoomed and moves the view.

#include "TreeViewTestSupport.h"
#include "application/MessageCodes.h"
#include "application/TreeViewOverview.h"
#include "application/TreeViewZoom.h"

namespace treeview_test {
namespace {

constexpr uint32_t kZoomShownColour = Argb(60, 60, 70);
constexpr uint32_t kOverviewFrameColour = Argb(220, 30, 30);

class TreeViewGesturesTest : public TreeViewTest {
 protected:
  // A tree of `pairs` in a scroll view filling a window of that size.
  void OpenWith(int32 pairs, float windowWide = 420, float windowHigh = 300) {
    fTree = std::make_unique<LibraryTree>(LibraryTree::Ascending(pairs));
    g_TheTree = fTree->Record();
    const float border = BScrollView::BorderSize(B_FANCY_BORDER);
    Open(BRect(100, 100, 100 + windowWide - 1, 100 + windowHigh - 1),
         BRect(0, 0, windowWide - 1 - 2 * border - B_V_SCROLL_BAR_WIDTH,
               windowHigh - 1 - 2 * border - B_H_SCROLL_BAR_HEIGHT),
         true);
    RebuildAndWait();
  }
  void TearDown() override {
    if (window != nullptr) CloseWindow();
    TreeViewTest::TearDown();
    fTree.reset();
  }
  void Send(uint32 command) {
    BMessage message(command);
    ASSERT_EQ(window->PostMessage(&message, window->view), B_OK);
    ASSERT_TRUE(window->Settle());
  }
  // A point of the view (its own coordinates) in window coordinates.
  BPoint InWindow(BPoint inView) {
    BPoint where;
    Locked([&] { where = window->view->ConvertToScreen(inView) - window->Frame().LeftTop(); });
    return where;
  }
  BPoint Scroll() {
    BPoint scroll;
    Locked([&] { scroll = window->view->Bounds().LeftTop(); });
    return scroll;
  }
  void Drag(BPoint from, BPoint to) {
    ASSERT_TRUE(Display().InjectMouseMoved(id, from.x, from.y));
    ASSERT_TRUE(Display().InjectMouseDown(id, from.x, from.y));
    ASSERT_TRUE(Display().InjectMouseMoved(id, (from.x + to.x) / 2, (from.y + to.y) / 2,
                                           display::kButtonPrimary));
    ASSERT_TRUE(Display().InjectMouseMoved(id, to.x, to.y, display::kButtonPrimary));
    ASSERT_TRUE(Display().InjectMouseUp(id, to.x, to.y));
    ASSERT_TRUE(window->Settle());
  }
  void DoubleClick(BPoint where) {
    ASSERT_TRUE(Display().InjectMouseMoved(id, where.x, where.y));
    ASSERT_TRUE(Display().InjectMouseDown(id, where.x, where.y, display::kButtonPrimary, 1));
    ASSERT_TRUE(Display().InjectMouseUp(id, where.x, where.y));
    ASSERT_TRUE(Display().InjectMouseDown(id, where.x, where.y, display::kButtonPrimary, 2));
    ASSERT_TRUE(Display().InjectMouseUp(id, where.x, where.y));
    ASSERT_TRUE(window->Settle());
  }
  void PressKey(int32 key, uint32 modifiers = 0) {
    ASSERT_TRUE(Display().InjectKeyDown(id, key, "", modifiers));
    ASSERT_TRUE(Display().InjectKeyUp(id, key, "", modifiers));
    ASSERT_TRUE(window->Settle());
  }
  // Pixels of a colour in the last frame, within the view's part of it.
  int64_t CountInView(uint32_t colour) {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(window->Settle());
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    BRect area;
    Locked([&] {
      area = window->view->ConvertToScreen(window->view->Bounds())
                 .OffsetByCopy(-window->Frame().left, -window->Frame().top);
    });
    int64_t count = 0;
    for (int y = std::max(0, int(area.top)); y <= std::min(int(area.bottom), height - 1); ++y)
      for (int x = std::max(0, int(area.left)); x <= std::min(int(area.right), width - 1); ++x)
        count += pixels[size_t(y) * width + x] == colour;
    return count;
  }
  std::unique_ptr<LibraryTree> fTree;
};

TEST_F(TreeViewGesturesTest, ADragPansByTheDraggedDistanceAtAnyZoom) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(255));
  for (float scale : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    Locked([&] {
      tree_view_zoom::ZoomAbout(*window->view, scale, 1, BPoint(0, 0));
      window->view->ScrollTo(BPoint(std::round(600 * scale) / scale, 40));
    });
    const BPoint before = Scroll();
    float mostY = 0;
    Locked([&] {
      mostY = std::max(0.0f, window->view->m_TreePixelHeight - window->view->Bounds().Height());
    });
    // Up and to the left by (60, 30) window pixels: the picture follows
    // (vertically as far as it reaches).
    ASSERT_NO_FATAL_FAILURE(Drag(BPoint(200, 150), BPoint(140, 120)));
    const BPoint after = Scroll();
    EXPECT_FLOAT_EQ(after.x - before.x, 60 / scale);
    EXPECT_FLOAT_EQ(after.y, std::min(before.y + 30 / scale, mostY));
    // The bars follow the view.
    Locked([&] {
      EXPECT_FLOAT_EQ(window->scrollView->ScrollBar(B_HORIZONTAL)->Value(), after.x);
      EXPECT_FLOAT_EQ(window->scrollView->ScrollBar(B_VERTICAL)->Value(), after.y);
    });
  }
  // Dragged beyond the picture's edge, the view stops at it.
  Locked([&] { window->view->ScrollTo(0, 0); });
  ASSERT_NO_FATAL_FAILURE(Drag(BPoint(100, 100), BPoint(200, 200)));
  EXPECT_EQ(Scroll(), BPoint(0, 0));
}

TEST_F(TreeViewGesturesTest, WithTheFocusTheKeysScrollByStepsPagesAndToTheEnds) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(255));
  // A click gives the picture the focus.
  ASSERT_TRUE(Display().InjectMouseDown(id, 150, 120));
  ASSERT_TRUE(Display().InjectMouseUp(id, 150, 120));
  ASSERT_TRUE(window->Settle());
  float page = 0, mostX = 0, mostY = 0;
  Locked([&] {
    EXPECT_TRUE(window->view->IsFocus());
    page = window->view->Bounds().Height();
    mostX = window->view->m_TreePixelWidth - window->view->Bounds().Width();
    mostY = window->view->m_TreePixelHeight - window->view->Bounds().Height();
    window->view->ScrollTo(1000, 0);
  });
  const float step = tree_view_gestures::kStepPixels;
  const struct {
    const char *name;
    int32 key;
    uint32 modifiers;
    BPoint after;
  } cases[] = {
      {"Right", B_RIGHT_ARROW, 0, {1000 + step, 0}},
      {"Down", B_DOWN_ARROW, 0, {1000 + step, step}},
      {"Left", B_LEFT_ARROW, 0, {1000, step}},
      {"Up", B_UP_ARROW, 0, {1000, 0}},
      {"Up at the top", B_UP_ARROW, 0, {1000, 0}},
      {"Page Down", B_PAGE_DOWN, 0, {1000, std::min(page, mostY)}},
      {"Page Up", B_PAGE_UP, 0, {1000, 0}},
      {"End", B_END, 0, {mostX, 0}},
      {"Home", B_HOME, 0, {0, 0}},
      {"Control+End", B_END, B_CONTROL_KEY, {0, mostY}},
      {"Control+Home", B_HOME, B_CONTROL_KEY, {0, 0}},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_NO_FATAL_FAILURE(PressKey(test.key, test.modifiers));
    EXPECT_EQ(Scroll(), test.after);
  }
}

TEST_F(TreeViewGesturesTest, ADoubleClickZoomsToABoxAndOneOnEmptyPictureReturns) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(255));
  Send(MSG_ZOOM_FIT);
  float fitScale = 0, fitStretch = 0;
  BPoint onBox;
  const AVLDupNodeStruct *node = NULL;
  Locked([&] {
    AVLTreeView *view = window->view;
    fitScale = view->Scale();
    fitStretch = view->fVerticalStretch;
    const LevelItemStruct *item = view->m_LevelLists[2].head->next;  // the second on row 2
    node = item->nodePntr;
    const BRect box = view->ShownBox(*item);
    onBox = view->ConvertToScreen(BPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2)) -
            window->Frame().LeftTop();
  });
  ASSERT_LT(fitScale, 1);
  ASSERT_NO_FATAL_FAILURE(DoubleClick(BPoint(std::floor(onBox.x), std::floor(onBox.y))));
  BPoint emptyPoint;
  Locked([&] {
    AVLTreeView *view = window->view;
    EXPECT_GE(view->Scale(), 1);
    EXPECT_EQ(view->fVerticalStretch, 1);
    EXPECT_TRUE(tree_view_zoom::ShowsText(*view));
    // The box is whole in the middle of the view.
    const LevelItemStruct *item = view->m_LevelLists[2].head->next;
    ASSERT_EQ(item->nodePntr, node);
    const BRect box = view->ShownBox(*item), bounds = view->Bounds();
    EXPECT_TRUE(bounds.Contains(box));
    EXPECT_NEAR((box.left + box.right) / 2, (bounds.left + bounds.right) / 2, 1);
    // Empty picture: between the box and its right-hand neighbour.
    emptyPoint =
        view->ConvertToScreen(BPoint(box.right + 4, box.top + 4)) - window->Frame().LeftTop();
  });
  ASSERT_NO_FATAL_FAILURE(DoubleClick(BPoint(std::floor(emptyPoint.x), std::floor(emptyPoint.y))));
  Locked([&] {
    EXPECT_FLOAT_EQ(window->view->Scale(), fitScale);
    EXPECT_FLOAT_EQ(window->view->fVerticalStretch, fitStretch);
    EXPECT_EQ(window->view->Bounds().LeftTop(), BPoint(0, 0));
    EXPECT_TRUE(window->view->fZoom.fAtFit);
  });
}

TEST_F(TreeViewGesturesTest, AtTheFitAThousandPairsFillTheViewBothWaysInEitherLayout) {
  // The view of a window 1200 by 620.
  ASSERT_NO_FATAL_FAILURE(OpenWith(1023, 1200, 620));
  const float readable = tree_view_zoom::ReadableScale();
  for (bool tidy : {false, true}) {
    SCOPED_TRACE(tidy ? "tidy" : "level");
    if (tidy) Send(MSG_TIDY_LAYOUT);
    Send(MSG_ZOOM_FIT);
    Locked([&] {
      AVLTreeView *view = window->view;
      EXPECT_GT(view->fVerticalStretch, 1);
      EXPECT_FALSE(tree_view_zoom::ShowsText(*view));
      // Every box's shown extent, in window pixels, against the view's.
      BRect ink = view->ShownBox(*view->m_LevelLists[0].head);
      for (int level = 0; level < view->m_NumberOfLevels; ++level)
        for (const LevelItemStruct *item = view->m_LevelLists[level].head; item; item = item->next)
          ink = ink | view->ShownBox(*item);
      const float wide = view->Frame().Width() + 1, high = view->Frame().Height() + 1;
      EXPECT_GE(ink.Width() * view->Scale(), 0.8f * wide);
      EXPECT_GE(ink.Height() * view->Scale(), 0.8f * high);
      EXPECT_TRUE(view->Bounds().Contains(ink)) << "the fit leaves part of the tree out";
      for (orientation posture : {B_HORIZONTAL, B_VERTICAL}) {
        float low = -1, most = -1;
        window->scrollView->ScrollBar(posture)->GetRange(&low, &most);
        EXPECT_EQ(most, 0);
      }
    });
    // Zooming in eases the stretch away: uniform once text can be read.
    float stretch = 0;
    Locked([&] { stretch = window->view->fVerticalStretch; });
    for (int step = 0; step < 40; ++step) {
      Send(MSG_ZOOM_IN);
      float scale = 0, now = 0;
      Locked([&] {
        scale = window->view->Scale();
        now = window->view->fVerticalStretch;
        if (scale >= readable) EXPECT_TRUE(tree_view_zoom::ShowsText(*window->view));
      });
      EXPECT_LE(now, stretch);
      EXPECT_EQ(now == 1, scale >= readable) << "at scale " << scale;
      stretch = now;
      if (scale >= 1) break;
    }
    EXPECT_EQ(stretch, 1);
  }
  // Tidy Layout at the fit with the overview switched on: the README's
  // picture.
  Send(MSG_ZOOM_FIT);
  Send(MSG_OVERVIEW);
  Locked([&] { EXPECT_TRUE(tree_view_overview::IsShown(*window->view)); });
  EXPECT_GT(CountInView(kOverviewFrameColour), 20);
  EXPECT_TRUE(Display().WriteFrameToPng(id, std::string(TREEVIEW_TEST_OUTPUT) +
                                                "/TidyLayoutFitWithOverview.png"));
}

TEST_F(TreeViewGesturesTest, TheZoomIsShownForAMomentAfterEachChangeButAtActualSize) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(255));
  EXPECT_EQ(CountInView(kZoomShownColour), 0);
  Send(MSG_ZOOM_IN);
  char text[32];
  Locked([&] {
    EXPECT_GT(window->view->fZoom.fShownUntil, system_time());
    EXPECT_TRUE(window->view->Flags() & B_PULSE_NEEDED);
    tree_view_zoom::DescribeZoom(*window->view, text, sizeof(text));
  });
  EXPECT_STREQ(text, "125%");
  EXPECT_GT(CountInView(kZoomShownColour), 200);
  // The moment over, the next pulse takes it away.
  int64_t frames = Display().FrameCount(id);
  Locked([&] {
    window->view->fZoom.fShownUntil = system_time() - 1;
    window->view->Pulse();
    EXPECT_FALSE(window->view->Flags() & B_PULSE_NEEDED);
  });
  ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
  EXPECT_EQ(CountInView(kZoomShownColour), 0);
  Send(MSG_ZOOM_FIT);
  Locked([&] { tree_view_zoom::DescribeZoom(*window->view, text, sizeof(text)); });
  EXPECT_STREQ(text, "fit");
  EXPECT_GT(CountInView(kZoomShownColour), 200);
  // Back at actual size: the plain picture, nothing over it.
  Send(MSG_ZOOM_ACTUAL);
  Locked([&] { EXPECT_EQ(window->view->fZoom.fShownUntil, 0); });
  EXPECT_EQ(CountInView(kZoomShownColour), 0);
  EXPECT_EQ(CountInView(kOverviewFrameColour), 0);
}

TEST_F(TreeViewGesturesTest, TheOverviewShowsWhileZoomedAndAClickOnItMovesTheView) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(255));
  // At actual size, before any zoom: no map, though the picture is larger.
  Locked([&] { EXPECT_FALSE(tree_view_overview::IsShown(*window->view)); });
  EXPECT_EQ(CountInView(kOverviewFrameColour), 0);
  Send(MSG_ZOOM_OUT);
  BRect map;
  Locked([&] {
    EXPECT_TRUE(tree_view_overview::IsShown(*window->view));
    map = window->view->ConvertToScreen(tree_view_overview::Frame(*window->view))
              .OffsetByCopy(-window->Frame().left, -window->Frame().top);
  });
  EXPECT_GT(CountInView(kOverviewFrameColour), 20);
  // A click in the map's middle brings the picture's middle to the view's.
  const BPoint middle(std::floor((map.left + map.right) / 2),
                      std::floor((map.top + map.bottom) / 2));
  ASSERT_TRUE(Display().InjectMouseMoved(id, middle.x, middle.y));
  ASSERT_TRUE(Display().InjectMouseDown(id, middle.x, middle.y));
  ASSERT_TRUE(Display().InjectMouseUp(id, middle.x, middle.y));
  ASSERT_TRUE(window->Settle());
  Locked([&] {
    const BRect bounds = window->view->Bounds();
    const float unit = 2 / window->view->Scale() * window->view->m_TreePixelWidth /
                       (map.Width() * window->view->Scale());
    EXPECT_NEAR((bounds.left + bounds.right) / 2, window->view->m_TreePixelWidth / 2, unit);
  });
  // Dragged to the map's left edge: the view follows to the picture's left end.
  ASSERT_NO_FATAL_FAILURE(Drag(middle, BPoint(map.left - 20, middle.y)));
  EXPECT_EQ(Scroll().x, 0);
  // Switched off it goes; switched on it shows even at actual size.
  Send(MSG_OVERVIEW);
  EXPECT_EQ(CountInView(kOverviewFrameColour), 0);
  Send(MSG_ZOOM_ACTUAL);
  Send(MSG_OVERVIEW);
  Locked([&] { EXPECT_TRUE(tree_view_overview::IsShown(*window->view)); });
  EXPECT_GT(CountInView(kOverviewFrameColour), 20);
}

}  // namespace
}  // namespace treeview_test
