// Shared helpers of the tree view's tests: trees made and linked by hand in
// a tree record laid out like the library's, trees filled through the
// library, a memory display and the program's font metrics per test, a
// window that holds the view (optionally inside a scroll view) and rebuilds
// it on its own thread, and answering the program's alerts by pressing
// their button.
#ifndef TESTS_APPLICATION_TREE_VIEW_TEST_SUPPORT_H
#define TESTS_APPLICATION_TREE_VIEW_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "platform/app/AppKit.h"
#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"

// Points print as "(x, y)" in failure messages.
inline void PrintTo(const BPoint &point, std::ostream *out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

namespace treeview_test {

constexpr bigtime_t kTimeout = 10000000;  // generous: sanitizer builds are slow
constexpr const char *kAlertTitle = "Error Message";
constexpr uint32 kRebuild = PLATFORM_FOUR_CHAR('R', 'b', 'l', 'd');
// The number of level lists, copied so that tests never need the class
// constant's address.
constexpr int kMaxLevels = AVLTreeView::MAX_LEVELS;
constexpr uint32 kSync = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');

constexpr uint32_t Argb(uint8 r, uint8 g, uint8 b) {
  return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
constexpr uint32_t kViewColour = Argb(230, 230, 255);
constexpr uint32_t kYellow = Argb(255, 255, 0);
constexpr uint32_t kBlack = Argb(0, 0, 0);

// Polls `condition` until it holds or the time runs out.
inline bool WaitFor(const std::function<bool()> &condition, bigtime_t limit = kTimeout) {
  const bigtime_t deadline = system_time() + limit;
  while (!condition()) {
    if (system_time() > deadline) return false;
    snooze(500);
  }
  return true;
}

// A tree of int32 pairs whose nodes the test allocates and links itself, in
// a tree record of the library's layout, so that shapes no balanced tree
// has (a chain of any length, a lone larger child) can be shown. Node i
// holds the key i and the value 100 + i; node 0 is the root.
class HandBuiltTree {
 public:
  struct Link {
    int smaller;  // index of the smaller child, -1 for none
    int larger;   // index of the larger child, -1 for none
  };

  explicit HandBuiltTree(const std::vector<Link> &links) : fNodes(links.size()) {
    for (size_t i = 0; i < links.size(); ++i) {
      AVLDupNodeStruct &node = fNodes[i];
      node.key.int32Thing = static_cast<int32>(i);
      node.value.int32Thing = static_cast<int32>(100 + i);
      node.smallerChildPntr = links[i].smaller < 0 ? NULL : &fNodes[links[i].smaller];
      node.largerChildPntr = links[i].larger < 0 ? NULL : &fNodes[links[i].larger];
    }
    fRecord.keyType = B_INT32_TYPE;
    fRecord.valueType = B_INT32_TYPE;
    fRecord.rootPntr = fNodes.empty() ? NULL : &fNodes[0];
    fRecord.count = static_cast<uint32>(fNodes.size());
    if (fRecord.rootPntr != NULL) SetHeights(fRecord.rootPntr);
  }

  // `length` nodes, each the larger child of the one before.
  static std::vector<Link> Chain(int length) {
    std::vector<Link> links(length);
    for (int i = 0; i < length; ++i) links[i] = {-1, i + 1 < length ? i + 1 : -1};
    return links;
  }

  AVLDupTreePointer Record() { return &fRecord; }
  AVLDupNodeStruct *Node(int index) { return &fNodes[index]; }
  int Size() const { return static_cast<int>(fNodes.size()); }

 private:
  // Heights as the library keeps them, 1 for a leaf; iterative, so that a
  // long chain costs no deep recursion.
  static void SetHeights(AVLDupNodeStruct *root) {
    std::vector<AVLDupNodeStruct *> order{root};
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i]->smallerChildPntr != NULL) order.push_back(order[i]->smallerChildPntr);
      if (order[i]->largerChildPntr != NULL) order.push_back(order[i]->largerChildPntr);
    }
    for (auto node = order.rbegin(); node != order.rend(); ++node) {
      uint32 smaller = (*node)->smallerChildPntr ? (*node)->smallerChildPntr->height : 0;
      uint32 larger = (*node)->largerChildPntr ? (*node)->largerChildPntr->height : 0;
      (*node)->height = 1 + std::max(smaller, larger);
    }
  }

  std::vector<AVLDupNodeStruct> fNodes;  // never resized: children point into it
  AVLDupTreeStruct fRecord = {};
};

// The key of an int32 node, for messages.
inline int32 KeyOf(const AVLDupNodeStruct *node) { return node->key.int32Thing; }

// One laid-out item, copied out of the view's lists.
struct PlacedItem {
  const AVLDupNodeStruct *node;
  BPoint location;
  BPoint attach;
};

// Every level's items, left to right, copied out of the view.
inline std::vector<std::vector<PlacedItem>> PlacedItems(const AVLTreeView &view) {
  std::vector<std::vector<PlacedItem>> levels(kMaxLevels);
  for (int level = 0; level < kMaxLevels; ++level) {
    for (LevelItemPointer item = view.m_LevelLists[level].head; item != NULL; item = item->next)
      levels[level].push_back({item->nodePntr, item->location, item->parentAttachPoint});
  }
  return levels;
}

// What holds after every complete build: every level in use has a count of
// at least 1, placed every one of its nodes and holds exactly that many
// items with the tail on the last; every other list is all zero.
inline void ExpectCompleteLayout(const AVLTreeView &view) {
  ASSERT_GE(view.m_NumberOfLevels, 0);
  ASSERT_LE(view.m_NumberOfLevels, kMaxLevels);
  for (int level = 0; level < kMaxLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const LevelListStruct &list = view.m_LevelLists[level];
    int32 items = 0;
    LevelItemPointer last = NULL;
    for (LevelItemPointer item = list.head; item != NULL; item = item->next) {
      ++items;
      last = item;
    }
    if (level < view.m_NumberOfLevels) {
      EXPECT_GE(list.count, 1);
      EXPECT_EQ(list.currentIndex, list.count);
      EXPECT_EQ(items, list.count);
      EXPECT_EQ(list.tail, last);
    } else {
      EXPECT_EQ(list.head, nullptr);
      EXPECT_EQ(list.tail, nullptr);
      EXPECT_EQ(list.count, 0);
      EXPECT_EQ(list.gapBetweenBoxesPixelSize, 0);
      EXPECT_EQ(list.currentIndex, 0);
    }
  }
}

// A tree made through the library holding the pairs (i, 1000 + i) for i in
// `keys`, keys and values of B_INT32_TYPE; freed with the object.
class LibraryTree {
 public:
  explicit LibraryTree(const std::vector<int32> &keys)
      : fTree(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Test Tree", 0)) {
    for (int32 key : keys) {
      AVLDupThingRecord keyThing = {}, valueThing = {};
      keyThing.int32Thing = key;
      valueThing.int32Thing = 1000 + key;
      if (fTree != NULL) AVLDupAdd(fTree, &keyThing, &valueThing);
    }
  }
  // A tree of string keys and int32 values.
  LibraryTree(const std::vector<std::string> &keys, int32 value)
      : fTree(AVLDupAllocTree(B_STRING_TYPE, B_INT32_TYPE, "Test Tree", 0)) {
    for (const std::string &key : keys) {
      AVLDupThingRecord keyThing = {}, valueThing = {};
      valueThing.int32Thing = value;
      if (fTree != NULL && AVLDupConvertStringToThing(key.c_str(), &keyThing, B_STRING_TYPE))
        AVLDupAdd(fTree, &keyThing, &valueThing);
      AVLDupFreeThingArray(&keyThing, B_STRING_TYPE, 1);
    }
  }
  ~LibraryTree() { AVLDupFreeTree(fTree); }
  LibraryTree(const LibraryTree &) = delete;
  LibraryTree &operator=(const LibraryTree &) = delete;

  AVLDupTreePointer Record() { return fTree; }
  uint32 Count() { return AVLDupGetTreeCount(fTree); }

  // The keys 1 .. count.
  static std::vector<int32> Ascending(int32 count) {
    std::vector<int32> keys(count);
    for (int32 i = 0; i < count; ++i) keys[i] = i + 1;
    return keys;
  }

 private:
  AVLDupTreePointer fTree;
};

// A window holding one tree view, framed at the window's top left or inside
// a scroll view with both bars. kRebuild makes the view rebuild on the
// window's own thread, as the program's commands do; Settle() returns once
// the messages posted before it have been handled.
class TreeViewWindow : public BWindow {
 public:
  TreeViewWindow(BRect frame, BRect viewFrame, bool inScrollView)
      : BWindow(frame, "Tree View Test", B_TITLED_WINDOW, 0), fSynced(create_sem(0, "synced")) {
    view = new AVLTreeView(viewFrame);
    if (inScrollView) {
      scrollView = new BScrollView("BScrollView containing an AVLTreeView", view,
                                   B_FOLLOW_ALL_SIDES, 0, true, true, B_FANCY_BORDER);
      AddChild(scrollView);
    } else {
      AddChild(view);
    }
  }
  ~TreeViewWindow() override { delete_sem(fSynced); }

  bool Settle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
      if (PostMessage(kSync) != B_OK) return false;
      if (acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kTimeout) != B_OK) return false;
    }
    return true;
  }

  void MessageReceived(BMessage *message) override {
    switch (message->what) {
      case kSync:
        release_sem(fSynced);
        break;
      case kRebuild:
        view->TreeHasChanged();
        ++rebuildsDone;
        break;
      default:
        BWindow::MessageReceived(message);
    }
  }

  AVLTreeView *view = nullptr;          // owned by the window
  BScrollView *scrollView = nullptr;    // owned by the window; NULL without one
  std::atomic<int> rebuildsDone{0};

 private:
  sem_id fSynced;
};

// Per test: a memory display, an application object (not running; the
// alerts are found through its window list), the program's font metric
// as the application measures it, and the global tree and types reset.
class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto memory = std::make_unique<display::MemoryDisplay>();
    fDisplay = memory.get();
    display::Display::Install(std::move(memory));
    fApplication = std::make_unique<BApplication>("application/x-vnd.torvelin.AVLTest-tests");
    font_height height;
    be_plain_font->GetHeight(&height);
    g_LineOfTextHeight = height.ascent + height.descent + height.leading;
    g_TypeForKeys = B_INT32_TYPE;
    g_TypeForValues = B_INT32_TYPE;
    g_TheTree = NULL;
  }
  void TearDown() override {
    if (window != nullptr && window->Lock()) window->Quit();
    window = nullptr;
    fApplication.reset();  // quits whatever window is left and waits for it
    g_TheTree = NULL;
    g_TypeForKeys = B_DOUBLE_TYPE;
    g_TypeForValues = B_DOUBLE_TYPE;
    display::Display::Reset();
  }

  display::MemoryDisplay &Display() { return *fDisplay; }

  // Opens a window of the view (window frame `frame`, the view at `viewFrame`
  // in it) and waits for its first frame.
  void Open(BRect frame, BRect viewFrame, bool inScrollView = false) {
    window = new TreeViewWindow(frame, viewFrame, inScrollView);
    id = fDisplay->FindWindow(window->Title());
    window->Show();
    ASSERT_TRUE(fDisplay->WaitForFrameCount(id, 0, kTimeout));
    ASSERT_TRUE(window->Settle());
  }

  // Quits the window and waits until it is gone. A test whose window shows
  // a tree calls this before the tree is freed: the window may still be
  // drawing the nodes its view's layout points to.
  void CloseWindow() {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Lock());
    window->Quit();
    window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return fDisplay->FindWindow("Tree View Test") == 0; }));
  }

  // Rebuilds on the window's thread and waits until the picture is shown.
  void RebuildAndWait() {
    int done = window->rebuildsDone.load();
    int64_t frames = fDisplay->FrameCount(id);
    ASSERT_EQ(window->PostMessage(kRebuild), B_OK);
    ASSERT_TRUE(WaitFor([&] { return window->rebuildsDone.load() > done; }));
    ASSERT_TRUE(fDisplay->WaitForFrameCount(id, frames, kTimeout));
    ASSERT_TRUE(window->Settle());
  }

  // Runs `action` with the window locked.
  void Locked(const std::function<void()> &action) {
    ASSERT_TRUE(window->Lock());
    action();
    window->Unlock();
  }

  // The program's alert now on screen, or NULL.
  BAlert *FindAlert() {
    for (int32 i = 0; i < fApplication->CountWindows(); ++i) {
      auto *alert = dynamic_cast<BAlert *>(fApplication->WindowAt(i));
      if (alert != NULL && std::string(alert->Title()) == kAlertTitle) return alert;
    }
    return NULL;
  }

  // Waits for the program's alert, reads its text and presses its one
  // button with the mouse, as a person would. False when no alert came.
  bool AnswerAlert(std::string *text) {
    display::WindowId alertId = fDisplay->WaitForWindow(kAlertTitle, kTimeout);
    if (alertId == 0 || !fDisplay->WaitForFrameCount(alertId, 0, kTimeout)) return false;
    BAlert *alert = FindAlert();
    if (alert == NULL || !alert->Lock()) return false;
    if (text != nullptr) *text = alert->Text();
    BButton *button = alert->ButtonAt(0);
    BRect frame = button->ConvertToScreen(button->Bounds());
    frame.OffsetBy(-alert->Frame().left, -alert->Frame().top);
    alert->Unlock();
    BPoint middle((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    fDisplay->InjectMouseMoved(alertId, middle.x, middle.y);
    fDisplay->InjectMouseDown(alertId, middle.x, middle.y);
    fDisplay->InjectMouseUp(alertId, middle.x, middle.y);
    return WaitFor([&] { return fDisplay->FindWindow(kAlertTitle) == 0; });
  }

  TreeViewWindow *window = nullptr;
  display::WindowId id = 0;

 private:
  display::MemoryDisplay *fDisplay = nullptr;
  std::unique_ptr<BApplication> fApplication;
};

}  // namespace treeview_test

#endif  // TESTS_APPLICATION_TREE_VIEW_TEST_SUPPORT_H
