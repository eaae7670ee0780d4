// BStringView: one line of text that the user cannot change.
//
// The text is drawn in the view's font and high colour on its view colour,
// aligned left, right or centred, and centred vertically. A string view
// added to a parent takes the parent's view colour.
#ifndef PLATFORM_INTERFACE_STRING_VIEW_H
#define PLATFORM_INTERFACE_STRING_VIEW_H

#include <string>

#include "platform/interface/View.h"

class BStringView : public BView {
 public:
  // The text is copied (NULL: empty).
  BStringView(BRect frame, const char *name, const char *text,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
  ~BStringView() override;

  void SetText(const char *text);
  const char *Text() const { return fText.c_str(); }
  void SetAlignment(alignment flag);
  alignment Alignment() const { return fAlignment; }

  // The text's width (rounded up) and the font's line height.
  void GetPreferredSize(float *width, float *height) override;

  void Draw(BRect updateRect) override;
  void AttachedToWindow() override;

 private:
  std::string fText;
  alignment fAlignment = B_ALIGN_LEFT;
};

#endif  // PLATFORM_INTERFACE_STRING_VIEW_H
