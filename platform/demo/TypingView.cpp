/*
 * Keys edit a UTF-8 string, and each edit or change of focus invalidates the view so that Draw()
 * shows the new text and frame colour.
 */
#include "platform/demo/TypingView.h"

TypingView::TypingView(BRect frame)
    : BView(frame, "Typing", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE) {
  SetViewColor(255, 255, 255);
}

void TypingView::Draw(BRect) {
  const BRect bounds = Bounds();
  SetHighColor(0, 0, 0);
  SetLowColor(ViewColor());
  DrawString(fText.empty() ? "" : fText.c_str(), BPoint(bounds.left + 6, bounds.top + 24));
  // The keyboard focus shows as a blue frame, else a grey one.
  if (IsFocus()) {
    SetHighColor(0, 80, 220);
  } else {
    SetHighColor(160, 160, 160);
  }
  StrokeRect(bounds);
}

void TypingView::KeyDown(const char *bytes, int32 numBytes) {
  if (numBytes == 1 && bytes[0] == B_BACKSPACE) {
    // Drop the last UTF-8 character: its continuation bytes and its lead.
    while (!fText.empty() && (static_cast<unsigned char>(fText.back()) & 0xC0) == 0x80) {
      fText.pop_back();
    }
    // Takes the lead byte, or a plain ASCII character: from 61 C3 A9 the loop removes A9 and this
    // removes C3.
    if (!fText.empty()) fText.pop_back();
  } else if (numBytes > 0 && static_cast<unsigned char>(bytes[0]) >= 0x20 && bytes[0] != B_DELETE) {
    fText.append(bytes, static_cast<size_t>(numBytes));
  } else {
    // Other control keys go to the base class, and the text has not changed, so no redraw follows.
    BView::KeyDown(bytes, numBytes);
    return;
  }
  Invalidate();
}

void TypingView::MouseDown(BPoint) {
  MakeFocus(true);
}

void TypingView::MakeFocus(bool focus) {
  BView::MakeFocus(focus);
  // Needed on gaining and on losing focus, as the frame's colour depends on it.
  Invalidate();
}
