/*
 * BRect: an axis-aligned rectangle whose four edges are INCLUSIVE pixel
 * coordinates. Width() is right - left, so the rectangle (0, 0, 99, 49)
 * covers 100 x 50 pixels and a rectangle with left == right is one pixel
 * wide. A rectangle is valid while left <= right and top <= bottom; the
 * default one (0, 0, -1, -1) is invalid (empty). Header-only value type.
 */
#ifndef PLATFORM_SUPPORT_RECT_H
#define PLATFORM_SUPPORT_RECT_H

#include <math.h>
#include <stdio.h>

#include "platform/kernel/SupportDefs.h"
#include "platform/support/Point.h"

class BRect {
 public:
  float left;
  float top;
  float right;
  float bottom;

  constexpr BRect() : left(0.0f), top(0.0f), right(-1.0f), bottom(-1.0f) {}
  constexpr BRect(float Left, float Top, float Right, float Bottom)
      : left(Left), top(Top), right(Right), bottom(Bottom) {}
  constexpr BRect(BPoint LeftTop, BPoint RightBottom)
      : left(LeftTop.x), top(LeftTop.y), right(RightBottom.x), bottom(RightBottom.y) {}

  void Set(float Left, float Top, float Right, float Bottom) {
    left = Left;
    top = Top;
    right = Right;
    bottom = Bottom;
  }

  // Corners.
  constexpr BPoint LeftTop() const { return BPoint(left, top); }
  constexpr BPoint RightBottom() const { return BPoint(right, bottom); }
  constexpr BPoint LeftBottom() const { return BPoint(left, bottom); }
  constexpr BPoint RightTop() const { return BPoint(right, top); }
  void SetLeftTop(BPoint Point) {
    left = Point.x;
    top = Point.y;
  }
  void SetRightBottom(BPoint Point) {
    right = Point.x;
    bottom = Point.y;
  }
  void SetLeftBottom(BPoint Point) {
    left = Point.x;
    bottom = Point.y;
  }
  void SetRightTop(BPoint Point) {
    right = Point.x;
    top = Point.y;
  }

  // Sizes: the distance between opposite edges (one less than the number of
  // pixels covered). The integer forms round a fractional size up.
  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  int32 IntegerWidth() const { return (int32)ceilf(right - left); }
  int32 IntegerHeight() const { return (int32)ceilf(bottom - top); }

  constexpr bool IsValid() const { return left <= right && top <= bottom; }

  // Edges count as inside.
  constexpr bool Contains(BPoint Point) const {
    return Point.x >= left && Point.x <= right && Point.y >= top && Point.y <= bottom;
  }
  // True when Other lies wholly inside (edges may touch). Invalid
  // rectangles neither contain nor are contained.
  constexpr bool Contains(BRect Other) const {
    return IsValid() && Other.IsValid() && Other.left >= left && Other.right <= right &&
           Other.top >= top && Other.bottom <= bottom;
  }
  // True when the two share at least one pixel. Invalid rectangles
  // intersect nothing.
  constexpr bool Intersects(BRect Other) const {
    return IsValid() && Other.IsValid() && Other.left <= right && Other.right >= left &&
           Other.top <= bottom && Other.bottom >= top;
  }

  // Intersection; invalid when the two do not intersect.
  BRect operator&(BRect Other) const {
    return BRect(fmaxf(left, Other.left), fmaxf(top, Other.top), fminf(right, Other.right),
                 fminf(bottom, Other.bottom));
  }
  // Smallest rectangle holding both.
  BRect operator|(BRect Other) const {
    return BRect(fminf(left, Other.left), fminf(top, Other.top), fmaxf(right, Other.right),
                 fmaxf(bottom, Other.bottom));
  }

  // Moves each edge inwards by Dx (left and right) and Dy (top and bottom);
  // negative amounts grow the rectangle. InsetBy changes this rectangle,
  // InsetBySelf also returns it, InsetByCopy returns a changed copy.
  void InsetBy(float Dx, float Dy) {
    left += Dx;
    right -= Dx;
    top += Dy;
    bottom -= Dy;
  }
  void InsetBy(BPoint Delta) { InsetBy(Delta.x, Delta.y); }
  BRect &InsetBySelf(float Dx, float Dy) {
    InsetBy(Dx, Dy);
    return *this;
  }
  BRect &InsetBySelf(BPoint Delta) { return InsetBySelf(Delta.x, Delta.y); }
  BRect InsetByCopy(float Dx, float Dy) const {
    BRect Copy = *this;
    Copy.InsetBy(Dx, Dy);
    return Copy;
  }
  BRect InsetByCopy(BPoint Delta) const { return InsetByCopy(Delta.x, Delta.y); }

  // Moves the rectangle by (Dx, Dy), keeping its size.
  void OffsetBy(float Dx, float Dy) {
    left += Dx;
    right += Dx;
    top += Dy;
    bottom += Dy;
  }
  void OffsetBy(BPoint Delta) { OffsetBy(Delta.x, Delta.y); }
  BRect &OffsetBySelf(float Dx, float Dy) {
    OffsetBy(Dx, Dy);
    return *this;
  }
  BRect &OffsetBySelf(BPoint Delta) { return OffsetBySelf(Delta.x, Delta.y); }
  BRect OffsetByCopy(float Dx, float Dy) const {
    BRect Copy = *this;
    Copy.OffsetBy(Dx, Dy);
    return Copy;
  }
  BRect OffsetByCopy(BPoint Delta) const { return OffsetByCopy(Delta.x, Delta.y); }

  // Moves the rectangle so that its left-top corner is at (X, Y), keeping its size.
  void OffsetTo(float X, float Y) { OffsetBy(X - left, Y - top); }
  void OffsetTo(BPoint Point) { OffsetTo(Point.x, Point.y); }
  BRect &OffsetToSelf(float X, float Y) {
    OffsetTo(X, Y);
    return *this;
  }
  BRect &OffsetToSelf(BPoint Point) { return OffsetToSelf(Point.x, Point.y); }
  BRect OffsetToCopy(float X, float Y) const {
    BRect Copy = *this;
    Copy.OffsetTo(X, Y);
    return Copy;
  }
  BRect OffsetToCopy(BPoint Point) const { return OffsetToCopy(Point.x, Point.y); }

  constexpr bool operator==(BRect Other) const {
    return left == Other.left && top == Other.top && right == Other.right && bottom == Other.bottom;
  }
  constexpr bool operator!=(BRect Other) const { return !(*this == Other); }

  void PrintToStream() const {
    printf("BRect(l:%.2f, t:%.2f, r:%.2f, b:%.2f)\n", left, top, right, bottom);
  }
};

inline void BPoint::ConstrainTo(BRect Rect) {
  x = fmaxf(Rect.left, fminf(x, Rect.right));
  y = fmaxf(Rect.top, fminf(y, Rect.bottom));
}

#endif /* PLATFORM_SUPPORT_RECT_H */
