// BStringView: drawing one aligned line of text.

#include "platform/interface/StringView.h"

#include <cmath>

#include "platform/interface/ControlLook.h"

using namespace interface_private;

BStringView::BStringView(BRect frame, const char *name, const char *text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != NULL ? text : "") {
  SetViewColor(PanelColor());
  // The low colour is kept equal to the view colour, both here and when a parent's colour is taken
  // over.
  SetLowColor(ViewColor());
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char *text) {
  std::string copy = text != NULL ? text : "";
  // NULL has already become the empty string, so this comparison is well defined, and setting the
  // same text again causes no redraw.
  if (copy == fText) return;
  fText = copy;
  Invalidate();
}

void BStringView::SetAlignment(alignment flag) {
  if (flag == fAlignment) return;
  fAlignment = flag;
  Invalidate();
}

void BStringView::GetPreferredSize(float *width, float *height) {
  BFont font;
  GetFont(&font);
  if (width != NULL) *width = std::ceil(font.StringWidth(fText.c_str()));
  if (height != NULL) *height = LineHeight(font);
}

void BStringView::Draw(BRect) {
  BFont font;
  GetFont(&font);
  BRect bounds = Bounds();
  float textWidth = font.StringWidth(fText.c_str());
  float x = bounds.left;
  if (fAlignment == B_ALIGN_RIGHT) {
    // A rectangle's edges are inclusive, hence the + 1: bounds from 0 to 99 are 100 units wide, so
    // text 30 units wide starts at 70 here and at 35 when centred.
    x = bounds.right + 1 - textWidth;
  } else if (fAlignment == B_ALIGN_CENTER) {
    x = std::floor(bounds.left + (bounds.Width() + 1 - textWidth) / 2);
  }
  DrawString(fText.c_str(), BPoint(x, CentredBaseline(font, bounds)));
}

void BStringView::AttachedToWindow() {
  // Without a parent the panel colour from the constructor stays.
  if (BView *parent = Parent()) {
    SetViewColor(parent->ViewColor());
    SetLowColor(parent->ViewColor());
  }
}
