// The tree picture's overview map.

#include "application/TreeViewOverview.h"

#include <algorithm>
#include <cmath>

#include "application/AVLTreeView.h"

namespace tree_view_overview {

namespace {

constexpr float kMargin = 8;      // from the view's edges, window pixels
constexpr float kMostWide = 220;  // the map's largest size, window pixels
constexpr float kMostHigh = 110;
// With room to spare, 10 levels give 7 * 10 + 2 = 72 pixels, 3 levels are raised from 23 to 24,
// and 16 levels are cut from 114 to 110. A third of the view's height caps all of these, even the
// minimum of 24.
constexpr float kRowPixels = 7;  // per level, as far as kMostHigh allows

// The map's size in window pixels, for a view of that many pixels.
void MapPixels(const AVLTreeView &view, float *wide, float *high) {
  const float viewWide = tree_view_zoom::PixelsWide(view);
  const float viewHigh = tree_view_zoom::PixelsHigh(view);
  *wide = std::floor(std::min(kMostWide, viewWide / 3));
  *high = std::floor(
      std::min({kMostHigh, viewHigh / 3, std::max(24.0f, kRowPixels * view.m_NumberOfLevels + 2)}));
}

// The map's inside (within its 1-pixel frame), in view coordinates.
BRect Inside(const AVLTreeView &view) {
  BRect frame = Frame(view);
  const float unit = 1 / view.Scale();
  frame.InsetBy(unit, unit);
  return frame;
}

void WorkOutCells(AVLTreeView &view, int columns) {
  OverviewState &state = view.fOverview;
  // Boxes can move while both counts stay the same, so this test also relies on LayoutChanged()
  // having cleared the flag.
  if (state.fCellsValid && state.fColumns == columns && state.fRows == view.m_NumberOfLevels)
    return;
  state.fColumns = columns;
  state.fRows = view.m_NumberOfLevels;
  state.fCells.assign(size_t(columns) * size_t(state.fRows), 0);
  const float perColumn = view.m_TreePixelWidth / columns;
  for (int level = 0; level < state.fRows; ++level) {
    unsigned char *row = &state.fCells[size_t(level) * columns];
    for (const LevelItemStruct *item = view.m_LevelLists[level].head; item != NULL;
         item = item->next) {
      // With 10 picture units per column, a box at x 95 that is 40 wide marks columns 9 to 13. The
      // clamp matters at the right edge, where a box ending exactly at the picture's width would
      // otherwise give an index one past its row.
      const int first = std::clamp(int(item->location.x / perColumn), 0, columns - 1);
      const int last =
          std::clamp(int((item->location.x + view.m_BoxPixelWidth) / perColumn), 0, columns - 1);
      std::fill(row + first, row + last + 1, 1);
    }
  }
  state.fCellsValid = true;
}

// Moves the view so that the picture point under the map point `where` is
// in its middle.
void MoveViewTo(AVLTreeView &view, BPoint where) {
  const BRect inside = Inside(view);
  const BRect bounds = view.Bounds();
  // Clamping lets a drag run off the map: the view then stays at that edge of the picture.
  const float across = std::clamp((where.x - inside.left) / inside.Width(), 0.0f, 1.0f);
  const float down = std::clamp((where.y - inside.top) / inside.Height(), 0.0f, 1.0f);
  // Half the bounds is taken off because scrolling sets the top-left corner: a quarter across a
  // 2000-unit picture, with 400 units visible, scrolls to 500 - 200 = 300. Near the picture's
  // edges the scroll limit wins and the point is not centred.
  tree_view_zoom::ScrollWithinPicture(
      view, BPoint(across * view.m_TreePixelWidth - bounds.Width() / 2,
                   down * view.ShownPictureHeight() - bounds.Height() / 2));
}

}  // namespace

bool IsSwitchedOn(const AVLTreeView &view) {
  switch (view.fOverview.fChoice) {
    case Choice::kOn:
      return true;
    case Choice::kOff:
      return false;
    default:
      return view.fZoom.fUserHasZoomed && (view.Scale() != 1 || view.fVerticalStretch != 1);
  }
}

void Toggle(AVLTreeView &view) {
  // Testing IsShown() rather than IsSwitchedOn() makes the first toggle bring up a map that is
  // hidden only because the picture fits. Either result ends the automatic choice.
  view.fOverview.fChoice = IsShown(view) ? Choice::kOff : Choice::kOn;
  view.Invalidate();
}

bool IsShown(const AVLTreeView &view) {
  // Draw() divides by the number of levels, so an empty tree has to stop here even when the user
  // has switched the map on.
  if (!IsSwitchedOn(view) || view.m_NumberOfLevels == 0) return false;
  if (view.fOverview.fChoice == Choice::kOn) return true;  // the user asked for it
  const BRect bounds = view.Bounds();
  return view.m_TreePixelWidth > bounds.Width() + 1 ||
         view.ShownPictureHeight() > bounds.Height() + 1;
}

BRect Frame(const AVLTreeView &view) {
  float wide = 0, high = 0;
  MapPixels(view, &wide, &high);
  // One window pixel in picture units, 0.5 at scale 2; sizes multiplied by it look the same at
  // every zoom.
  const float unit = 1 / view.Scale();
  const BRect bounds = view.Bounds();
  // Whole window pixels from the view's bottom-right corner.
  const float right = bounds.left + (tree_view_zoom::PixelsWide(view) - kMargin) * unit;
  const float bottom = bounds.top + (tree_view_zoom::PixelsHigh(view) - kMargin) * unit;
  // A BRect includes its right and bottom edges, so one pixel comes off each to cover exactly wide
  // by high pixels.
  return BRect(right - wide * unit, bottom - high * unit, right - unit, bottom - unit);
}

void LayoutChanged(AVLTreeView &view) {
  // The cells are rebuilt by the next Draw() that shows the map, so several layouts in a row cost
  // one rebuild.
  view.fOverview.fCellsValid = false;
}

void Draw(AVLTreeView &view) {
  if (!IsShown(view)) return;
  float wide = 0, high = 0;
  MapPixels(view, &wide, &high);
  // Two pixels go to the frame; at least one column is kept because WorkOutCells() divides by the
  // count.
  const int columns = std::max(1, int(wide) - 2);
  WorkOutCells(view, columns);
  const OverviewState &state = view.fOverview;
  const float unit = 1 / view.Scale();
  const BRect frame = Frame(view), inside = Inside(view);
  view.PushState();
  view.SetPenSize(1);
  view.SetHighColor(255, 255, 255);
  view.FillRect(frame);
  view.SetHighColor(90, 90, 110);
  view.StrokeRect(frame);
  const float rowHeight = inside.Height() / state.fRows;
  const float columnWidth = inside.Width() / columns;
  view.SetHighColor(70, 90, 170);
  for (int level = 0; level < state.fRows; ++level) {
    const unsigned char *row = &state.fCells[size_t(level) * columns];
    const float top = inside.top + level * rowHeight;
    // Neighbouring marked cells are merged into one rectangle, so columns 3, 4 and 5 take a single
    // fill.
    for (int column = 0; column < columns;) {
      if (!row[column]) {
        ++column;
        continue;
      }
      int end = column;
      while (end + 1 < columns && row[end + 1]) ++end;
      view.FillRect(BRect(inside.left + column * columnWidth, top + unit,
                          inside.left + (end + 1) * columnWidth - unit,
                          top + std::max(rowHeight - 2 * unit, unit)));
      column = end + 1;
    }
  }
  // The part shown, at least a pixel each way.
  const BRect bounds = view.Bounds();
  const float across = inside.Width() / view.m_TreePixelWidth;
  const float down = inside.Height() / view.ShownPictureHeight();
  BRect shown(inside.left + bounds.left * across, inside.top + bounds.top * down,
              inside.left + bounds.right * across, inside.top + bounds.bottom * down);
  // The bounds can reach beyond a picture smaller than the view, so the red frame is clipped to
  // the map before its minimum size is applied.
  shown = shown & inside;
  if (shown.Width() < 2 * unit) shown.right = shown.left + 2 * unit;
  if (shown.Height() < 2 * unit) shown.bottom = shown.top + 2 * unit;
  view.SetPenSize(2);
  view.SetHighColor(220, 30, 30);
  view.StrokeRect(shown);
  view.PopState();
}

bool HandleMouseDown(AVLTreeView &view, BPoint where) {
  if (!IsShown(view) || !Frame(view).Contains(where)) return false;
  view.fOverview.fDragging = true;
  // Keeps pointer events coming to this view after the pointer leaves it, until the button is
  // released.
  view.SetMouseEventMask(B_POINTER_EVENTS);
  MoveViewTo(view, where);
  return true;
}

bool HandleMouseMoved(AVLTreeView &view, BPoint where) {
  if (!view.fOverview.fDragging) return false;
  BPoint pointer;
  uint32 buttons = 0;
  // Asks for the button's present state without taking messages from the queue, so a drag whose
  // release was not seen ends here instead of following a pointer with no button down.
  view.GetMouse(&pointer, &buttons, false);
  if (!(buttons & B_PRIMARY_MOUSE_BUTTON)) {
    view.fOverview.fDragging = false;
    return true;
  }
  MoveViewTo(view, where);
  return true;
}

void HandleMouseUp(AVLTreeView &view) {
  view.fOverview.fDragging = false;
}

}  // namespace tree_view_overview
