#include "application/MainWindowMinimumSize.h"

#include <algorithm>
#include <cmath>

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"

namespace {

constexpr float kLargestSize = 32767;

// The width the window needs for the strip's fixed controls (all but the
// two text fields) to be whole, with a margin after the rightmost one.
float WidthForFixedControls(AVLTestWindow *WindowPntr) {
  BView *BackgroundPntr = WindowPntr->FindView("Background View");
  if (BackgroundPntr == NULL) return 0;
  float Needed = 0;
  for (int32 i = 0; i < BackgroundPntr->CountChildren(); i++) {
    BView *ControlPntr = BackgroundPntr->ChildAt(i);
    if (ControlPntr == WindowPntr->m_KeyViewPntr || ControlPntr == WindowPntr->m_ValueViewPntr) {
      continue;
    }
    Needed = std::max(Needed, BackgroundPntr->Frame().left + ControlPntr->Frame().right +
                                  g_MarginBetweenControls);
  }
  return Needed - WindowPntr->Bounds().left;
}

// How much narrower the window may become before the key field shows
// fewer than kFieldCharacters average characters.
float SpareWidth(BTextControl *KeyFieldPntr) {
  if (KeyFieldPntr == NULL) return kLargestSize;
  const float Smallest =
      KeyFieldPntr->WidthShowing(std::ceil(kFieldCharacters * be_plain_font->AverageCharWidth()));
  return KeyFieldPntr->Frame().Width() - Smallest;
}

// How much lower the window may become: the tree view keeps one row of
// boxes with its gap, and the vertical bar its two arrows, each as long as
// the bar is thick.
float SpareHeight(AVLTreeView *TreeViewPntr) {
  if (TreeViewPntr == NULL) return kLargestSize;
  const float Row =
      std::ceil(TreeViewPntr->m_BoxPixelHeight + TreeViewPntr->m_BoxVerticalGapPixelSize);
  float Spare = TreeViewPntr->Bounds().Height() + 1 - Row;
  BScrollBar *BarPntr = TreeViewPntr->ScrollBar(B_VERTICAL);
  if (BarPntr != NULL) {
    Spare = std::min(Spare, BarPntr->Frame().Height() + 1 - 2 * B_V_SCROLL_BAR_WIDTH);
  }
  return Spare;
}

}  // namespace

void SetMainWindowSmallestSize(AVLTestWindow *WindowPntr) {
  const BRect Bounds = WindowPntr->Bounds();
  const float MinWidth = std::max({0.0f, WidthForFixedControls(WindowPntr),
                                   Bounds.Width() - SpareWidth(WindowPntr->m_KeyViewPntr)});
  const float MinHeight =
      std::max(0.0f, Bounds.Height() - SpareHeight(WindowPntr->m_AVLTreeViewPntr));
  WindowPntr->SetSizeLimits(MinWidth, kLargestSize, MinHeight, kLargestSize);
}
