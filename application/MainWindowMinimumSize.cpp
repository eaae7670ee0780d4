#include "application/MainWindowMinimumSize.h"

#include <algorithm>

#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"

namespace {

// A well's frame around its text area, left and right.
constexpr float kWellFrameWidth = 4;
constexpr float kLargestSize = 32767;

// How much narrower the window may become: the key field's width beyond
// its label and an empty well.
float SpareWidth(BTextControl *KeyFieldPntr) {
  if (KeyFieldPntr == NULL) return kLargestSize;
  const float Smallest = KeyFieldPntr->Divider() + kWellFrameWidth;
  return std::max(0.0f, KeyFieldPntr->Frame().Width() - Smallest);
}

// How much lower the window may become: the vertical bar's length beyond
// its two arrows, each as long as the bar is thick.
float SpareHeight(AVLTreeView *TreeViewPntr) {
  if (TreeViewPntr == NULL) return kLargestSize;
  BScrollBar *BarPntr = TreeViewPntr->ScrollBar(B_VERTICAL);
  if (BarPntr == NULL) return kLargestSize;
  const float Length = BarPntr->Frame().Height() + 1;
  return std::max(0.0f, Length - 2 * B_V_SCROLL_BAR_WIDTH);
}

}  // namespace

void KeepMainWindowControlsApart(AVLTestWindow *WindowPntr) {
  const BRect Bounds = WindowPntr->Bounds();
  const float MinWidth = std::max(0.0f, Bounds.Width() - SpareWidth(WindowPntr->m_KeyViewPntr));
  const float MinHeight =
      std::max(0.0f, Bounds.Height() - SpareHeight(WindowPntr->m_AVLTreeViewPntr));
  WindowPntr->SetSizeLimits(MinWidth, kLargestSize, MinHeight, kLargestSize);
}
