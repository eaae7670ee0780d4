#include "application/TreeViewMarks.h"

#include <algorithm>
#include <cmath>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/ExactThingText.h"

const rgb_color TreeViewMarks::kMarkedBoxColour = {120, 220, 120, 255};

void TreeViewMarks::SetFollowChanges(bool On) {
  m_FollowChanges = On;
  if (!On) m_MarkedNodePntr = NULL;
}

bool TreeViewMarks::Mark(const LevelItemStruct *ItemPntr) {
  if (!m_FollowChanges) return false;
  // A NULL item clears the mark and still returns true: the result tells only whether following is
  // on.
  m_MarkedNodePntr = ItemPntr != NULL ? ItemPntr->nodePntr : NULL;
  return true;
}

LevelItemStruct *FindLaidOutPair(const AVLTreeView &View, AVLDupThingConstPointer KeyPntr,
                                 AVLDupThingConstPointer ValuePntr) {
  for (int Level = 0; Level < View.m_NumberOfLevels; Level++) {
    for (LevelItemStruct *ItemPntr = View.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      // Both halves must match, since a key alone can belong to several pairs.
      if (SameThing(&ItemPntr->nodePntr->key, KeyPntr, g_TypeForKeys) &&
          SameThing(&ItemPntr->nodePntr->value, ValuePntr, g_TypeForValues)) {
        return ItemPntr;
      }
    }
  }
  return NULL;
}

namespace {

// The new scroll position along one axis: unchanged when the box's span
// [Start, End] is in sight, else the box centred, kept within the picture.
float PositionShowing(float Start, float End, float VisibleStart, float VisibleLength,
                      float PictureLength) {
  if (Start >= VisibleStart && End <= VisibleStart + VisibleLength) return VisibleStart;
  const float Centred = std::round((Start + End) / 2 - VisibleLength / 2);
  // The inner max keeps the upper limit from falling below 0, as std::clamp requires, when the
  // picture is smaller than the view. With 300 units visible of a 1000 unit picture, a box at 500
  // to 600 gives 400, and one at 10 to 110 gives -90, raised to 0.
  return std::clamp(Centred, 0.0f, std::max(0.0f, std::ceil(PictureLength - VisibleLength)));
}

}  // namespace

void ScrollItemIntoSight(AVLTreeView *ViewPntr, const LevelItemStruct *ItemPntr) {
  if (ItemPntr == NULL) return;
  const BRect Visible = ViewPntr->Bounds();
  const BRect Box = ViewPntr->ShownBox(*ItemPntr);
  const float X = PositionShowing(Box.left, Box.right, Visible.left, Visible.Width(),
                                  ViewPntr->m_TreePixelWidth);
  const float Y = PositionShowing(Box.top, Box.bottom, Visible.top, Visible.Height(),
                                  ViewPntr->ShownPictureHeight());
  if (X != Visible.left || Y != Visible.top) ViewPntr->ScrollTo(X, Y);
}
