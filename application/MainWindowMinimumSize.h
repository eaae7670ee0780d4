// The main window's smallest size: the smallest size at which the window
// is still of use, set as the window's size limits (which the toolkit gives
// the window manager as a hint and keeps itself without one).
//
// Width: every control of the strip is whole, with the strip's margin
// after the rightmost one, and the key field shows at least
// kFieldCharacters average characters. The key field stretches with the
// window and the value field moves with its right edge, so a narrower
// window narrows only the key field; the rows above keep their places.
// Height: a lower window shortens only the scroll view; the tree view keeps
// one whole row of boxes (a box and the gap around it) in sight, and the
// vertical bar room for its two arrows.
//
// Everything is measured on the built layout: the controls' frames, the
// fields' dividers, the plain font and the tree view's box size, so the
// smallest size follows the font as the layout does.
#ifndef APPLICATION_MAIN_WINDOW_MINIMUM_SIZE_H
#define APPLICATION_MAIN_WINDOW_MINIMUM_SIZE_H

class AVLTestWindow;

// How many average characters of the plain font a text field shows at the
// smallest size.
constexpr int kFieldCharacters = 10;

// Sets the limits from the window's current layout; the caller holds the
// window's lock, after the contents are built. A window smaller than them
// grows to them. A missing view leaves its dimension unlimited.
void SetMainWindowSmallestSize(AVLTestWindow *WindowPntr);

#endif  // APPLICATION_MAIN_WINDOW_MINIMUM_SIZE_H
