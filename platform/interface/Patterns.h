// Drawing patterns and drawing modes.
//
// A pattern is an 8 x 8 bit mask repeated over the view: a set bit paints
// the high colour, a clear bit the low colour. Row 0 is data[0]; the most
// significant bit is the leftmost pixel.
#ifndef PLATFORM_INTERFACE_PATTERNS_H
#define PLATFORM_INTERFACE_PATTERNS_H

#include "platform/kernel/KernelKit.h"

struct pattern {
  uint8 data[8];
  bool operator==(const pattern &other) const = default;
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

// How painted pixels combine with what is there.
enum drawing_mode {
  B_OP_COPY,   // colours replace the pixels (their alpha is ignored)
  B_OP_OVER,   // like copy, but the low-colour bits of a pattern leave pixels alone
  B_OP_ALPHA,  // colours blend by their alpha
};

#endif  // PLATFORM_INTERFACE_PATTERNS_H
