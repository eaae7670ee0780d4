// Drawing a view's picture somewhere other than its window: into any cairo
// context (an image, an SVG or a PDF surface), to export what the view
// shows, or more of it than fits its frame.
#ifndef PLATFORM_INTERFACE_VIEW_PICTURE_H
#define PLATFORM_INTERFACE_VIEW_PICTURE_H

#include "platform/support/Rect.h"

class BView;
typedef struct _cairo cairo_t;

// The pixels of the target that `area` (view coordinates, inclusive pixel
// centres as BRect has them) covers at `scale`: ceil(scale x its width in
// pixels) by ceil(scale x its height).
void ViewPictureSize(BRect area, float scale, int *widthPntr, int *heightPntr);

// Draws the view's `area` at `scale` target pixels per view unit, the
// area's top-left pixel at the context's origin: the view colour first,
// then the view's Draw(area), with the very rules of drawing in a window,
// so that at scale 1 each pixel is the one the window would show for that
// point of the view. Only the target's pixels of ViewPictureSize() change.
// The view's scroll position, scale and drawing state stay as they were;
// while its Draw() runs, Scale() gives `scale` and nothing reaches the
// window. False, with nothing drawn, for a view without a window, a scale
// that is not positive and finite, or an invalid area. The caller holds the
// view's window's lock.
//
// A part of the picture alone may be drawn (a picture too large for one
// image, drawn in tiles): the part's pixels of the whole picture go to the
// context's origin, and drawing that reaches no pixel of the part is
// skipped. As in a window, a part's edges are edges of the drawing: an
// antialiased shape cut by an edge may differ by a shade in the pixels
// near it from the same shape drawn whole, so that a part is pixel for
// pixel a window's picture when its edges are where the window's are.
struct ViewPicturePart {
  int x = 0, y = 0;             // its top-left pixel in the whole picture
  int width = -1, height = -1;  // -1: up to the whole picture's edge
};
bool DrawViewPicture(BView *view, cairo_t *context, BRect area, float scale,
                     ViewPicturePart part = ViewPicturePart());

#endif  // PLATFORM_INTERFACE_VIEW_PICTURE_H
