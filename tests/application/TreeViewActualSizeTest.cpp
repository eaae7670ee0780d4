// The tree picture at actual size, pixel for pixel: a fixed tree drawn in a
// scroll view on the memory display is compared with a reference picture
// kept in reference/TreeActualSize.png, taken with the toolkit's crisp-line
// rule in place and before the view could be drawn at any other scale.
//
// When the toolkit's text drawing changes on purpose, the reference is
// taken again by running this test with AVL_REFRESH_REFERENCE_PICTURES=1,
// which writes the picture instead of comparing it.

#include <cstdlib>

#include "TreeViewTestSupport.h"
#include "application/MessageCodes.h"
#include "tests/resources/PngPixels.h"

namespace treeview_test {
namespace {

constexpr BRect kWindowFrame(100, 100, 519, 399);  // 420 x 300
// The tree view's frame in a scroll view that fills the window.
BRect ViewFrame() {
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  return BRect(0, 0, 419 - 2 * border - B_V_SCROLL_BAR_WIDTH,
               299 - 2 * border - B_H_SCROLL_BAR_HEIGHT);
}

class TreeViewActualSizeTest : public TreeViewTest {
 protected:
  // How many pixels of the window's last frame differ from the reference.
  void CountDifferencesFromReference(int64_t *differences) {
    std::vector<uint32_t> shown;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(Display().CopyFrame(id, &shown, &width, &height));
    resources_test::PngPixels reference;
    ASSERT_TRUE(resources_test::ReadPng(TREE_REFERENCE_PICTURE, &reference));
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);
    int64_t yellow = std::count(reference.argb.begin(), reference.argb.end(), kYellow);
    EXPECT_GT(yellow, 10000);  // the reference does show boxes
    *differences = 0;
    for (size_t i = 0; i < shown.size(); ++i) *differences += shown[i] != reference.argb[i];
  }
};

TEST_F(TreeViewActualSizeTest, ThePictureAndItsScrollBarsMatchTheReferencePixelForPixel) {
  LibraryTree tree(LibraryTree::Ascending(15));
  ASSERT_EQ(tree.Count(), 15u);
  g_TheTree = tree.Record();
  Open(kWindowFrame, ViewFrame(), true);
  RebuildAndWait();
  if (std::getenv("AVL_REFRESH_REFERENCE_PICTURES") != nullptr) {
    ASSERT_TRUE(Display().WriteFrameToPng(id, TREE_REFERENCE_PICTURE));
    CloseWindow();
    GTEST_SKIP() << "wrote " << TREE_REFERENCE_PICTURE;
  }
  int64_t differences = -1;
  CountDifferencesFromReference(&differences);
  CloseWindow();
  EXPECT_EQ(differences, 0);
}

TEST_F(TreeViewActualSizeTest, BackAtActualSizeAfterZoomingThePictureIsTheReferenceAgain) {
  LibraryTree tree(LibraryTree::Ascending(15));
  g_TheTree = tree.Record();
  Open(kWindowFrame, ViewFrame(), true);
  RebuildAndWait();
  for (uint32 command : {MSG_ZOOM_IN, MSG_ZOOM_IN, MSG_ZOOM_FIT, MSG_ZOOM_OUT, MSG_ZOOM_ACTUAL}) {
    BMessage message(command);
    ASSERT_EQ(window->PostMessage(&message, window->view), B_OK);
  }
  ASSERT_TRUE(window->Settle());
  int64_t frames = Display().FrameCount(id);
  Locked([&] {
    EXPECT_EQ(window->view->Scale(), 1.0f);
    window->view->ScrollTo(0, 0);  // where the reference was taken
  });
  ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
  ASSERT_TRUE(window->Settle());
  int64_t differences = -1;
  CountDifferencesFromReference(&differences);
  CloseWindow();
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace treeview_test
