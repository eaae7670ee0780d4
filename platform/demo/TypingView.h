// Shows the text typed while it has the keyboard focus; Backspace takes the
// last character back. Keeps to the window's bottom-right corner.
#ifndef PLATFORM_DEMO_TYPINGVIEW_H
#define PLATFORM_DEMO_TYPINGVIEW_H

#include <string>

#include "platform/interface/InterfaceKit.h"

class TypingView : public BView {
 public:
  explicit TypingView(BRect frame);
  void Draw(BRect updateRect) override;
  void KeyDown(const char *bytes, int32 numBytes) override;
  void MouseDown(BPoint where) override;
  void MakeFocus(bool focus = true) override;

  const std::string &Text() const { return fText; }

 private:
  std::string fText;  // UTF-8
};

#endif  // PLATFORM_DEMO_TYPINGVIEW_H
