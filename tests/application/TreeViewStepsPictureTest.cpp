// Pictures of Show Steps and Find on the memory display, written to the
// tests' output folder for the README: every step of a double rotation
// (ShowSteps-1.png, ..., the last the tree after it) and a find of a key stored three times (Find.png).
// The steps must hold the rotation the library made, each frame must differ
// from the one before, and past the last step the picture is the plain one.

#include <string>
#include <vector>

#include "TreeViewTestSupport.h"

namespace treeview_test {
namespace {

constexpr BRect kWindowFrame(100, 100, 539, 399);  // 440 x 300
constexpr BRect kViewFrame(0, 0, 439, 299);

class TreeViewStepsPictureTest : public TreeViewTest {
 protected:
  std::vector<uint32_t> Frame() {
    EXPECT_TRUE(window->Settle());
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    return pixels;
  }
  void Write(const std::string &name) {
    ASSERT_TRUE(window->Settle());
    Display().WriteFrameToPng(id, std::string(TREEVIEW_TEST_OUTPUT) + "/" + name);
  }
};

TEST_F(TreeViewStepsPictureTest, EveryStepOfADoubleRotationAndAFind) {
  AVLDupTreePointer tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Steps", 0);
  ASSERT_NE(tree, nullptr);
  auto add = [&](int32 key, int32 value) {
    AVLDupThingRecord k = {}, v = {};
    k.int32Thing = key;
    v.int32Thing = value;
    return AVLDupAdd(tree, &k, &v);
  };
  for (int32 key : {40, 20, 50, 10, 30}) ASSERT_TRUE(add(key, 0));
  g_TheTree = tree;
  ASSERT_NO_FATAL_FAILURE(Open(kWindowFrame, kViewFrame));
  ASSERT_NO_FATAL_FAILURE(RebuildAndWait());

  // Adding 35 goes below 30, the larger child of 40's smaller child 20:
  // 40 turns by a double left-right rotation, 30 rising into its place.
  Locked([&] {
    TreeChangePlayer &player = window->view->m_Player;
    player.SetOn(true);
    AVLDupThingRecord k = {}, v = {};
    k.int32Thing = 35;
    player.Before(g_TheTree, &k, &v, true);
    AVLDupAdd(g_TheTree, &k, &v);
    window->view->TreeHasChanged();
    player.After(g_TheTree);
    player.PlayOrPause();  // paused at the first step
    bool rotated = false;
    for (const ChangeStep &step : player.Steps().steps)
      if (step.kind == ChangeStep::kRotation) {
        EXPECT_EQ(step.rotation, RotationKind::kDoubleLeftRight);
        EXPECT_EQ(player.CopyOf(step.node)->key.int32Thing, 40);
        EXPECT_EQ(player.CopyOf(step.other)->key.int32Thing, 30);
        rotated = true;
      }
    EXPECT_TRUE(rotated);
  });
  int count = 0;
  Locked([&] { count = window->view->m_Player.StepCount(); });
  ASSERT_GT(count, 4);
  std::vector<uint32_t> previous;
  for (int step = 0; step < count; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    if (step > 0) Locked([&] { window->view->m_Player.StepBy(1); });
    const std::vector<uint32_t> frame = Frame();
    EXPECT_NE(frame, previous);
    previous = frame;
    ASSERT_NO_FATAL_FAILURE(Write("ShowSteps-" + std::to_string(step + 1) + ".png"));
  }
  Locked([&] { window->view->m_Player.StepBy(1); });
  const std::vector<uint32_t> end = Frame();
  EXPECT_NE(end, previous);
  ASSERT_NO_FATAL_FAILURE(Write("ShowSteps-" + std::to_string(count + 1) + ".png"));
  Locked([&] {
    window->view->m_Player.SetOn(false);
    window->view->TreeHasChanged();
  });
  EXPECT_EQ(Frame(), end);

  // Three pairs of key 20 and a find of it.
  ASSERT_TRUE(add(20, 7));
  ASSERT_TRUE(add(20, 9));
  Locked([&] {
    window->view->TreeHasChanged();
    EXPECT_TRUE(window->view->m_Find.Find(g_TheTree, "20", NULL));
    EXPECT_EQ(window->view->m_Find.Caption(), "3 pairs with key 20");
    window->view->Invalidate();
  });
  ASSERT_NO_FATAL_FAILURE(Write("Find.png"));
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
  g_TheTree = NULL;
  AVLDupFreeTree(tree);
}

}  // namespace
}  // namespace treeview_test
