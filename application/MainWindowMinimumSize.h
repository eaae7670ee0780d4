// The main window's smallest size: the size at which no control of its
// layout overlaps another, set as the window's size limits (which the
// toolkit gives the window manager as a hint and keeps itself without one).
//
// Width: the key field stretches with the window and the value field moves
// with its right edge, so a narrower window narrows only the key field. It
// may shrink to its label and the frame of an empty well; narrower, the
// well would run into the label and the value field into the key field.
// Rows 1 and 2 keep their places and are cut off by the window's edge,
// which overlaps nothing.
// Height: a lower window shortens only the scroll view; its vertical bar
// may shrink until its two arrows touch; lower, they would overlap, and the
// horizontal bar would climb over the tree view and the controls above.
#ifndef APPLICATION_MAIN_WINDOW_MINIMUM_SIZE_H
#define APPLICATION_MAIN_WINDOW_MINIMUM_SIZE_H

class AVLTestWindow;

// Sets the limits from the window's current layout; the caller holds the
// window's lock, after the contents are built. A missing control leaves
// its dimension unlimited.
void KeepMainWindowControlsApart(AVLTestWindow *WindowPntr);

#endif  // APPLICATION_MAIN_WINDOW_MINIMUM_SIZE_H
