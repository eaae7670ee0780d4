// Edge rules of the resizing modes.

#include "platform/interface/ResizingRules.h"

namespace interface_private {

namespace {

enum EdgeRule : uint32 { kNearEdge = 1, kFarEdge = 2, kCentre = 3 };

// How far an edge with the rule in the 4-bit field at `shift` moves.
float EdgeShift(uint32 mode, int shift, float delta) {
  switch ((mode >> shift) & 0xf) {
    case kFarEdge:
      return delta;
    case kCentre:
      return delta / 2;
    default:
      return 0;
  }
}

}  // namespace

BRect FollowParent(BRect frame, uint32 resizingMode, float dw, float dh) {
  frame.left += EdgeShift(resizingMode, 12, dw);
  frame.top += EdgeShift(resizingMode, 8, dh);
  frame.right += EdgeShift(resizingMode, 4, dw);
  frame.bottom += EdgeShift(resizingMode, 0, dh);
  return frame;
}

}  // namespace interface_private
