/*
 * BPoint: a position in the toolkit's coordinate system, in pixels; x grows
 * to the right, y grows downwards. Pixel centres sit on whole coordinates.
 * Header-only value type.
 */
#ifndef PLATFORM_SUPPORT_POINT_H
#define PLATFORM_SUPPORT_POINT_H

#include <stdio.h>

class BRect;

class BPoint {
 public:
  float x;
  float y;

  constexpr BPoint() : x(0.0f), y(0.0f) {}
  constexpr BPoint(float X, float Y) : x(X), y(Y) {}

  void Set(float X, float Y) {
    x = X;
    y = Y;
  }

  // Moves the point to the nearest position inside Rect (edges included).
  // Defined in Rect.h, which this header includes at its end.
  inline void ConstrainTo(BRect Rect);

  void PrintToStream() const { printf("BPoint(x:%.2f, y:%.2f)\n", x, y); }

  constexpr BPoint operator+(const BPoint &Other) const { return BPoint(x + Other.x, y + Other.y); }
  constexpr BPoint operator-(const BPoint &Other) const { return BPoint(x - Other.x, y - Other.y); }
  constexpr BPoint operator-() const { return BPoint(-x, -y); }
  BPoint &operator+=(const BPoint &Other) {
    x += Other.x;
    y += Other.y;
    return *this;
  }
  BPoint &operator-=(const BPoint &Other) {
    x -= Other.x;
    y -= Other.y;
    return *this;
  }
  constexpr bool operator==(const BPoint &Other) const { return x == Other.x && y == Other.y; }
  constexpr bool operator!=(const BPoint &Other) const { return !(*this == Other); }
};

// The origin, (0, 0).
inline constexpr BPoint B_ORIGIN(0.0f, 0.0f);

#include "platform/support/Rect.h"

#endif /* PLATFORM_SUPPORT_POINT_H */
