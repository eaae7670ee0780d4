// The cost of showing a change of the tree: AVLTreeView::TreeHasChanged()
// (free the old layout, count, size, place, set the bars) and one full
// Draw() of every box, for trees of 10, 1023 (one full "Add Lots" run),
// 65,535 and 100,000 pairs, on the memory display.
//
// The trees are grown as automatic growth grows them: pairs numbered from
// N down to 1, keys and values of the program's starting type, double. The
// view sits in a scroll view in a window the size of the main window.
//
// Printed per tree, as the median and the fastest of several runs, in
// milliseconds:
//   rebuild  TreeHasChanged() alone, with the window locked;
//   draw     Draw() of the whole picture alone, with the window locked,
//            called outside the toolkit's update (each drawing call then
//            works out its clip from the view's place itself, a little
//            dearer than inside an update);
//   frame    from posting the change to the window until the window has
//            presented its new frame: the rebuild, the toolkit's update of
//            the view (view colour, Draw, the scroll bars) and the copy to
//            the display, as the user waits for it after each growth step.
// The growth pulse comes every 500 ms; a frame should take far less.
// Then the same view zoomed to fit (the whole picture in view, every box
// drawn, plain where text is too small to read):
//   fit draw   Draw() of the whole picture at that scale, as "draw";
//   fit frame  as "frame", at that scale.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/TreeViewZoom.h"
#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32 kRebuild = PLATFORM_FOUR_CHAR('R', 'b', 'l', 'd');
constexpr uint32 kSync = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');
constexpr bigtime_t kTimeout = 60000000;

// The main window's frame, and a tree view below a strip of controls.
const BRect kWindowFrame(100, 100, 670, 370);

class BenchWindow : public BWindow {
 public:
  BenchWindow()
      : BWindow(kWindowFrame, "Tree View Bench", B_TITLED_WINDOW, 0),
        fSynced(create_sem(0, "synced")) {
    const float border = BScrollView::BorderSize(B_FANCY_BORDER);
    BRect viewFrame(0, 100, Bounds().Width() - 2 * border - B_V_SCROLL_BAR_WIDTH,
                    Bounds().Height() - 2 * border - B_H_SCROLL_BAR_HEIGHT);
    view = new AVLTreeView(viewFrame);
    AddChild(new BScrollView("BScrollView containing an AVLTreeView", view, B_FOLLOW_ALL_SIDES, 0,
                             true, true, B_FANCY_BORDER));
  }
  ~BenchWindow() override { delete_sem(fSynced); }

  // Returns once every message posted before has been handled, the
  // redraws that earlier drawing and rebuilds asked for included.
  bool Settle() {
    return PostMessage(kSync) == B_OK &&
           acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kTimeout) == B_OK;
  }

  void MessageReceived(BMessage *message) override {
    switch (message->what) {
      case kRebuild:
        view->TreeHasChanged();
        break;
      case kSync:
        release_sem(fSynced);
        break;
      default:
        BWindow::MessageReceived(message);
    }
  }
  AVLTreeView *view = nullptr;  // owned by the window

 private:
  sem_id fSynced;
};

// Pairs (i, i) for i from Count down to 1, as automatic growth adds them.
AVLDupTreePointer GrowTree(int32 Count) {
  AVLDupTreePointer tree = AVLDupAllocTree(B_DOUBLE_TYPE, B_DOUBLE_TYPE, "The Global Tree", 1);
  for (int32 i = Count; tree != NULL && i >= 1; --i) {
    AVLDupThingRecord key = {}, value = {};
    key.doubleThing = i;
    value.doubleThing = i;
    if (!AVLDupAdd(tree, &key, &value)) {
      AVLDupFreeTree(tree);
      return NULL;
    }
  }
  return tree;
}

double Milliseconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Figures {
  double median, fastest;
};

// NaN for both when no run finished.
Figures Summarise(std::vector<double> times) {
  if (times.empty()) return {std::nan(""), std::nan("")};
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front()};
}

Figures TimeLocked(BenchWindow *window, int runs, const std::function<void()> &action) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    if (!window->Lock()) break;
    Clock::time_point start = Clock::now();
    action();
    Clock::time_point end = Clock::now();
    window->Unlock();
    times.push_back(Milliseconds(start, end));
  }
  return Summarise(times);
}

Figures TimeFrames(display::MemoryDisplay &screen, display::WindowId id, BenchWindow *window,
                   int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    if (!window->Settle()) break;  // no frame left over from before counts
    int64_t frames = screen.FrameCount(id);
    Clock::time_point start = Clock::now();
    window->PostMessage(kRebuild);
    if (!screen.WaitForFrameCount(id, frames, kTimeout)) break;
    times.push_back(Milliseconds(start, Clock::now()));
  }
  return Summarise(times);
}

bool Measure(display::MemoryDisplay &screen, int32 pairs, int runs) {
  g_TheTree = GrowTree(pairs);
  if (g_TheTree == NULL) {
    std::fprintf(stderr, "could not grow a tree of %d pairs\n", pairs);
    return false;
  }
  auto *window = new BenchWindow;
  display::WindowId id = screen.FindWindow(window->Title());
  window->Show();
  bool shown = screen.WaitForFrameCount(id, 0, kTimeout);
  if (shown) {
    AVLTreeView *view = window->view;
    TimeFrames(screen, id, window, 1);  // warm up: the first layout and fonts
    Figures rebuild = TimeLocked(window, runs, [view] { view->TreeHasChanged(); });
    Figures draw = TimeLocked(window, runs, [view] { view->Draw(view->Bounds()); });
    Figures frame = TimeFrames(screen, id, window, runs);
    float fitScale = 0;
    if (window->Lock()) {
      tree_view_zoom::ZoomToFit(*view);
      fitScale = view->Scale();
      window->Unlock();
    }
    Figures fitDraw = TimeLocked(window, runs, [view] { view->Draw(view->Bounds()); });
    Figures fitFrame = TimeFrames(screen, id, window, runs);
    int32 levels = 0;
    float width = 0, height = 0;
    if (window->Lock()) {
      levels = view->m_NumberOfLevels;
      width = view->m_TreePixelWidth;
      height = view->m_TreePixelHeight;
      window->Unlock();
    }
    std::printf(
        "%7d %6d %11.0f x %-6.0f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %9.5f %8.2f %8.2f %8.2f "
        "%8.2f\n",
        pairs, levels, width, height, rebuild.median, rebuild.fastest, draw.median, draw.fastest,
        frame.median, frame.fastest, fitScale, fitDraw.median, fitDraw.fastest, fitFrame.median,
        fitFrame.fastest);
  }
  if (window->Lock()) window->Quit();
  while (screen.FindWindow("Tree View Bench") != 0) snooze(1000);
  AVLDupFreeTree(g_TheTree);
  g_TheTree = NULL;
  return shown;
}

}  // namespace

// Without arguments, the table of the trees below; with arguments, only
// trees of the pair counts given, five runs each (for profiling one size).
int main(int argc, char **argv) {
  auto memory = std::make_unique<display::MemoryDisplay>();
  display::MemoryDisplay &screen = *memory;
  display::Display::Install(std::move(memory));
  font_height height;
  be_plain_font->GetHeight(&height);
  g_LineOfTextHeight = height.ascent + height.descent + height.leading;

  std::printf("TreeHasChanged() and one full Draw() of the tree view on the memory display;\n");
  std::printf("pairs (i, i) of doubles added from N down to 1. Milliseconds: median, fastest.\n\n");
  std::printf("%7s %6s %20s %17s %17s %17s %9s %17s %17s\n", "pairs", "levels", "picture (pixels)",
              "rebuild", "draw", "frame", "fit scale", "fit draw", "fit frame");
  // A few pairs; one full growth run; the largest tree whose bottom row is
  // still full at 16 levels; and a larger one with a part-filled 17th row.
  struct Tree {
    int32 pairs;
    int runs;
  };
  std::vector<Tree> trees = {{10, 101}, {1023, 41}, {65535, 9}, {100000, 7}};
  if (argc > 1) {
    trees.clear();
    for (int i = 1; i < argc; ++i) trees.push_back({static_cast<int32>(std::atol(argv[i])), 5});
  }
  bool ok = true;
  for (const Tree &tree : trees)
    ok = ok && tree.pairs > 0 && Measure(screen, tree.pairs, tree.runs);
  display::Display::Reset();
  return ok ? 0 : 1;
}
