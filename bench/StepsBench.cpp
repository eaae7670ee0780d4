// The cost of Show Steps on the memory display, in a window the size of the
// main window, for a tree of 1023 pairs (one full "Add Lots" run):
//
//   play frames  one Add played at four times the speed, every frame timed
//                from the player's tick (with the window locked) until the
//                window has presented the frame: the layout of the step
//                (twice while boxes glide), the toolkit's update of the
//                view and the copy to the display. At actual size and zoomed
//                to fit. Printed: frames, median, 90th percentile, slowest,
//                and how many took under 16 ms.
//   growth       1023 growth steps as "Add Lots" makes them (an add, the
//                view laid out again, the frame presented), with Show Steps
//                off and on: growth steps are never played, only marked
//                (the tree's structure taken before and after, the steps
//                derived, the new pair and any rotation tinted). Printed: milliseconds a step,
//                steps a second the view could follow (the program's own pulse stays 500 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/TreeViewZoom.h"
#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr bigtime_t kTimeout = 60000000;
const BRect kWindowFrame(100, 100, 670, 370);

class BenchWindow : public BWindow {
 public:
  BenchWindow() : BWindow(kWindowFrame, "Steps Bench", B_TITLED_WINDOW, 0) {
    const float border = BScrollView::BorderSize(B_FANCY_BORDER);
    BRect viewFrame(0, 100, Bounds().Width() - 2 * border - B_V_SCROLL_BAR_WIDTH,
                    Bounds().Height() - 2 * border - B_H_SCROLL_BAR_HEIGHT);
    view = new AVLTreeView(viewFrame);
    AddChild(new BScrollView("BScrollView containing an AVLTreeView", view, B_FOLLOW_ALL_SIDES, 0,
                             true, true, B_FANCY_BORDER));
  }
  AVLTreeView *view = nullptr;  // owned by the window
};

double Milliseconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// An add as the window's "Add" makes it (played) or as a growth step.
bool AddPair(BenchWindow *window, double key, bool played) {
  if (!window->Lock()) return false;
  AVLDupThingRecord keyThing = {}, valueThing = {};
  keyThing.doubleThing = key;
  valueThing.doubleThing = key;
  AVLTreeView *view = window->view;
  if (played) {
    view->m_Player.Before(g_TheTree, &keyThing, &valueThing, true);
  } else {
    view->m_Player.BeforeGrowth(g_TheTree, &keyThing, &valueThing);
  }
  const bool added = AVLDupAdd(g_TheTree, &keyThing, &valueThing);
  view->TreeHasChanged();
  if (played) {
    view->m_Player.After(g_TheTree);
  } else {
    view->m_Player.AfterGrowth(g_TheTree);
  }
  window->Unlock();
  return added;
}

// Times every frame of the play under way until it ends.
std::vector<double> TimePlay(display::MemoryDisplay &screen, display::WindowId id,
                             BenchWindow *window) {
  std::vector<double> times;
  for (;;) {
    if (!window->Lock()) break;
    TreeChangePlayer &player = window->view->m_Player;
    if (!player.Showing()) {
      window->Unlock();
      break;
    }
    const int64_t frames = screen.FrameCount(id);
    const Clock::time_point start = Clock::now();
    player.Tick();
    window->Unlock();
    if (!screen.WaitForFrameCount(id, frames, kTimeout)) break;
    times.push_back(Milliseconds(start, Clock::now()));
  }
  return times;
}

void PrintPlay(const char *where, std::vector<double> times) {
  if (times.empty()) {
    std::printf("%-12s no frames\n", where);
    return;
  }
  std::sort(times.begin(), times.end());
  const size_t fast = std::count_if(times.begin(), times.end(), [](double t) { return t < 16; });
  std::printf("%-12s %7zu %9.2f %9.2f %9.2f %9zu\n", where, times.size(), times[times.size() / 2],
              times[times.size() * 9 / 10], times.back(), fast);
}

double TimeGrowth(display::MemoryDisplay &screen, display::WindowId id, BenchWindow *window,
                  bool stepsOn) {
  AVLDupFreeTree(g_TheTree);
  g_TheTree = AVLDupAllocTree(B_DOUBLE_TYPE, B_DOUBLE_TYPE, "The Global Tree", 1);
  if (window->Lock()) {
    window->view->m_Player.SetOn(stepsOn);
    tree_view_zoom::ZoomAbout(*window->view, 1, BPoint(0, 0));
    window->Unlock();
  }
  const Clock::time_point start = Clock::now();
  for (int i = 1023; i >= 1; --i) {
    const int64_t frames = screen.FrameCount(id);
    if (!AddPair(window, i, false)) return -1;
    if (!screen.WaitForFrameCount(id, frames, kTimeout)) return -1;
  }
  return Milliseconds(start, Clock::now()) / 1023;
}

}  // namespace

int main() {
  auto memory = std::make_unique<display::MemoryDisplay>();
  display::MemoryDisplay &screen = *memory;
  display::Display::Install(std::move(memory));
  font_height height;
  be_plain_font->GetHeight(&height);
  g_LineOfTextHeight = height.ascent + height.descent + height.leading;
  g_TypeForKeys = g_TypeForValues = B_DOUBLE_TYPE;
  g_TheTree = AVLDupAllocTree(B_DOUBLE_TYPE, B_DOUBLE_TYPE, "The Global Tree", 1);

  auto *window = new BenchWindow;
  const display::WindowId id = screen.FindWindow(window->Title());
  window->Show();
  if (!screen.WaitForFrameCount(id, 0, kTimeout)) return 1;

  const double off = TimeGrowth(screen, id, window, false);
  const double on = TimeGrowth(screen, id, window, true);

  std::printf("One Add played with Show Steps on, 1023 pairs, at 4x. Frame times, ms.\n\n");
  std::printf("%-12s %7s %9s %9s %9s %9s\n", "", "frames", "median", "90%", "slowest", "<16 ms");
  for (bool fit : {false, true}) {
    if (window->Lock()) {
      AVLTreeView *view = window->view;
      view->m_Player.SetOn(true);
      for (int i = 0; i < 2; ++i) view->m_Player.Faster(1);
      if (fit) {
        tree_view_zoom::ZoomToFit(*view);
      } else {
        tree_view_zoom::ZoomAbout(*view, 1, BPoint(0, 0));
      }
      window->Unlock();
    }
    // A new smallest pair: the search runs down the left edge, and the way
    // back rebalances.
    AddPair(window, fit ? -2 : -1, true);
    PrintPlay(fit ? "fit" : "actual size", TimePlay(screen, id, window));
  }
  std::printf("\nGrowth steps of \"Add Lots\" (an add, the layout, the frame), 1023 pairs:\n");
  std::printf("  Show Steps off: %.3f ms a step, %.0f steps a second\n", off, 1000 / off);
  std::printf("  Show Steps on:  %.3f ms a step, %.0f steps a second\n", on, 1000 / on);

  if (window->Lock()) window->Quit();
  while (screen.FindWindow("Steps Bench") != 0) snooze(1000);
  AVLDupFreeTree(g_TheTree);
  g_TheTree = NULL;
  display::Display::Reset();
  return 0;
}
