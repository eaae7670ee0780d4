/*
 * The support kit: points, rectangles and colours, the value types that
 * messages carry and drawing uses. Header-only; it sits below both the
 * application kit and the interface kit, and needs only the kernel kit's
 * basic types.
 */
#ifndef PLATFORM_SUPPORT_SUPPORT_KIT_H
#define PLATFORM_SUPPORT_SUPPORT_KIT_H

#include "platform/support/GraphicsDefs.h"
#include "platform/support/Point.h"
#include "platform/support/Rect.h"

#endif /* PLATFORM_SUPPORT_SUPPORT_KIT_H */
