// BCheckBox: box, mark, label and toggling.

#include "platform/interface/CheckBox.h"

#include <cmath>

#include "platform/interface/ControlLook.h"

using namespace interface_private;

namespace {
// Draws a 12-unit box with its label and flips the value between off and on. A click takes two
// steps, since MouseDown only starts tracking and MouseUp does the toggling, while Space toggles
// at once. Both paths set the value before calling Invoke, which copies the current value into the
// message.
constexpr float kBoxSize = 12;
constexpr float kLabelGap = 6;
}  // namespace

BCheckBox::BCheckBox(BRect frame, const char *name, const char *label, BMessage *message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {}

BCheckBox::~BCheckBox() = default;

void BCheckBox::GetPreferredSize(float *width, float *height) {
  BFont font;
  GetFont(&font);
  if (width != NULL) *width = kBoxSize + kLabelGap + std::ceil(font.StringWidth(Label())) + 2;
  if (height != NULL) *height = std::max(kBoxSize, LineHeight(font)) + 2;
}

void BCheckBox::Draw(BRect) {
  BRect bounds = Bounds();
  BFont font;
  GetFont(&font);
  // Height() is one less than the units covered, hence the + 1. With top 0 and Height() 19, (20 -
  // 12) / 2 puts the box at 4 to 15.
  float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
  BRect box(bounds.left + 1, top, bounds.left + kBoxSize, top + kBoxSize - 1);
  DrawWell(this, box, IsEnabled());
  if (Value() == B_CONTROL_ON) DrawCheckMark(this, box.InsetByCopy(2, 2), LabelColor(IsEnabled()));
  DrawMarkLabel(this, font, Label(), box.right + kLabelGap, bounds, IsEnabled(), IsFocusShown());
}

void BCheckBox::MouseDown(BPoint) {
  if (!IsEnabled()) return;
  if (!(CurrentButtons(this) & B_PRIMARY_MOUSE_BUTTON)) return;
  fTracking = true;
  // Lets a release outside the view still reach MouseUp, which ends the tracking.
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BCheckBox::MouseUp(BPoint where) {
  if (!fTracking) return;
  fTracking = false;
  // The control may have been disabled during the press.
  if (!IsEnabled() || !Bounds().Contains(where)) return;
  SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
  Invoke();
}

void BCheckBox::DetachedFromWindow() {
  fTracking = false;
  BControl::DetachedFromWindow();
}

void BCheckBox::KeyDown(const char *bytes, int32 numBytes) {
  if (numBytes == 1 && bytes[0] == B_SPACE && IsEnabled()) {
    SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
    return;
  }
  BControl::KeyDown(bytes, numBytes);
}
