// How a view's coordinates map onto its window's (internal to the
// interface kit): window = offset + scale x view, on both axes.
//
// Points map as they are. Rectangles hold pixel centres with inclusive
// edges, so a rectangle maps by the pixel edges around it: a view's pixel
// [x - 0.5, x + 0.5] covers `scale` window pixels.
#ifndef PLATFORM_INTERFACE_VIEW_TRANSFORM_H
#define PLATFORM_INTERFACE_VIEW_TRANSFORM_H

#include "platform/support/Point.h"
#include "platform/support/Rect.h"

namespace interface_private {

struct ViewTransform {
  BPoint offset;
  float scale = 1.0f;

  BPoint ToWindow(BPoint point) const {
    return BPoint(offset.x + scale * point.x, offset.y + scale * point.y);
  }
  BPoint FromWindow(BPoint point) const {
    return BPoint((point.x - offset.x) / scale, (point.y - offset.y) / scale);
  }
  BRect ToWindow(BRect rect) const {
    if (scale == 1.0f) return rect.OffsetByCopy(offset);  // exactly, without the detour
    BPoint leftTop = ToWindow(BPoint(rect.left - 0.5f, rect.top - 0.5f));
    BPoint rightBottom = ToWindow(BPoint(rect.right + 0.5f, rect.bottom + 0.5f));
    return BRect(leftTop.x + 0.5f, leftTop.y + 0.5f, rightBottom.x - 0.5f, rightBottom.y - 0.5f);
  }
  BRect FromWindow(BRect rect) const {
    if (scale == 1.0f) return rect.OffsetByCopy(-offset.x, -offset.y);
    BPoint leftTop = FromWindow(BPoint(rect.left - 0.5f, rect.top - 0.5f));
    BPoint rightBottom = FromWindow(BPoint(rect.right + 0.5f, rect.bottom + 0.5f));
    return BRect(leftTop.x + 0.5f, leftTop.y + 0.5f, rightBottom.x - 0.5f, rightBottom.y - 0.5f);
  }
  // This mapping followed by `outer` (a view's own followed by its
  // parent's).
  ViewTransform Then(const ViewTransform &outer) const {
    return ViewTransform{outer.ToWindow(offset), outer.scale * scale};
  }
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_VIEW_TRANSFORM_H
