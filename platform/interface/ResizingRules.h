// How a view's frame follows its parent's size (internal).
#ifndef PLATFORM_INTERFACE_RESIZING_RULES_H
#define PLATFORM_INTERFACE_RESIZING_RULES_H

#include "platform/kernel/KernelKit.h"
#include "platform/support/Rect.h"

namespace interface_private {

// The frame a child with `resizingMode` gets when its parent grows by
// (dw, dh) (negative when it shrinks). Each edge keeps its distance to the
// parent edge its rule names, or moves by half the change when it follows
// the centre. A missing or unknown rule keeps the edge's distance to the
// parent's left or top.
BRect FollowParent(BRect frame, uint32 resizingMode, float dw, float dh);

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_RESIZING_RULES_H
