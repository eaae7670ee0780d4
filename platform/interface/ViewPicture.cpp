#include "platform/interface/ViewPicture.h"

#include <cairo.h>

#include <cmath>

#include "platform/interface/Painter.h"
#include "platform/interface/View.h"

void ViewPictureSize(BRect area, float scale, int *widthPntr, int *heightPntr) {
  *widthPntr = static_cast<int>(std::ceil(scale * (area.Width() + 1)));
  *heightPntr = static_cast<int>(std::ceil(scale * (area.Height() + 1)));
}

bool DrawViewPicture(BView *view, cairo_t *context, BRect area, float scale, ViewPicturePart part) {
  if (view == NULL || context == NULL || view->Window() == NULL || !(scale > 0) ||
      !std::isfinite(scale) || !area.IsValid()) {
    return false;
  }
  int width = 0, height = 0;
  ViewPictureSize(area, scale, &width, &height);
  if (part.width < 0) part.width = width - part.x;
  if (part.height < 0) part.height = height - part.y;
  if (width <= 0 || height <= 0 || part.width <= 0 || part.height <= 0) return false;
  cairo_rectangle_int_t extent = {0, 0, part.width, part.height};
  cairo_region_t *clip = cairo_region_create_rectangle(&extent);
  // The left edge of the area's first pixel, area.left - 0.5, lies on the
  // whole picture's edge 0 (as a view's first pixel on its frame's edge),
  // and the part's first pixel at the target's origin.
  BView::PictureTarget target;
  target.context = context;
  target.clip = clip;
  target.toTarget.offset = BPoint(-0.5f + scale * (0.5f - area.left) - part.x,
                                  -0.5f + scale * (0.5f - area.top) - part.y);
  target.toTarget.scale = scale;
  target.extent = BRect(0, 0, part.width - 1, part.height - 1);
  view->DrawPicture(&target, area);
  cairo_region_destroy(clip);
  return true;
}
