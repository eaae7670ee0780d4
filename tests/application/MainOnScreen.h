// Finding the real Main's window and its parts on an X screen, for the
// end-to-end tests that drive it under Xvfb.
#ifndef TESTS_APPLICATION_MAINONSCREEN_H
#define TESTS_APPLICATION_MAINONSCREEN_H

#include <string>

#include "tests/display/Screenshot.h"

namespace main_on_screen {

// The colour the tree view shows where it draws no box.
inline const display_test::Rgb kTreeViewColour{230, 230, 255};

// A rectangle of the screen, edges inclusive.
struct Area {
  int left = 0, top = 0, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The X window's place and size on the screen, from xdotool. False when it
// cannot be read.
bool ReadWindowArea(const std::string &window, Area *area);

// True once the window's contents are built: the tree view's colour fills
// the middle of the window, which the tree view covers at any window size.
bool ContentsShown(const display_test::Screenshot &shot, const Area &window);

}  // namespace main_on_screen

#endif  // TESTS_APPLICATION_MAINONSCREEN_H
