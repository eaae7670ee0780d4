// BRadioButton: circle, dot, label and the group rule.

#include "platform/interface/RadioButton.h"

#include <cmath>

#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

using namespace interface_private;

namespace {
constexpr float kCircleSize = 12;
constexpr float kLabelGap = 6;
}  // namespace

BRadioButton::BRadioButton(BRect frame, const char *name, const char *label, BMessage *message,
                           uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {}

BRadioButton::~BRadioButton() = default;

void BRadioButton::SetValue(int32 value) {
  // Any value other than B_CONTROL_OFF is stored as B_CONTROL_ON.
  BControl::SetValue(value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  // Turning a button off leaves its siblings alone, so a group may have no button on.
  if (value == B_CONTROL_OFF) return;
  BView *parent = Parent();
  BWindow *window = Window();
  // A button placed directly in a window has no parent view, so its group is the window's
  // children. With neither, the count is 0 and `window` is not dereferenced.
  int32 count = parent != NULL ? parent->CountChildren() : (window ? window->CountChildren() : 0);
  for (int32 i = 0; i < count; ++i) {
    BView *sibling = parent != NULL ? parent->ChildAt(i) : window->ChildAt(i);
    auto *radio = dynamic_cast<BRadioButton *>(sibling);
    // The qualified call bypasses SetValue() overrides, so switching a sibling off cannot start
    // another pass over the group.
    if (radio != NULL && radio != this) radio->BControl::SetValue(B_CONTROL_OFF);
  }
}

void BRadioButton::GetPreferredSize(float *width, float *height) {
  BFont font;
  GetFont(&font);
  if (width != NULL) *width = kCircleSize + kLabelGap + std::ceil(font.StringWidth(Label())) + 2;
  if (height != NULL) *height = std::max(kCircleSize, LineHeight(font)) + 2;
}

void BRadioButton::Draw(BRect) {
  BRect bounds = Bounds();
  BFont font;
  GetFont(&font);
  // Centres the circle vertically on a whole pixel. With edges 0 and 17 (18 pixels), top is (17 +
  // 1 - 12) / 2 = 3 and the circle covers rows 3 to 14.
  float top = std::floor(bounds.top + (bounds.Height() + 1 - kCircleSize) / 2);
  BRect circle(bounds.left + 1, top, bounds.left + kCircleSize, top + kCircleSize - 1);
  PushState();
  SetHighColor(IsEnabled() ? make_color(255, 255, 255) : tint_color(PanelColor(), 0.6f));
  FillEllipse(circle);
  SetHighColor(tint_color(PanelColor(), IsEnabled() ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
  StrokeEllipse(circle);
  if (Value() == B_CONTROL_ON) {
    SetHighColor(LabelColor(IsEnabled()));
    // Three pixels off each side of the 12-pixel circle leave a 6-pixel dot.
    FillEllipse(circle.InsetByCopy(3, 3));
  }
  PopState();
  DrawMarkLabel(this, font, Label(), circle.right + kLabelGap, bounds, IsEnabled(), IsFocusShown());
}

void BRadioButton::MouseDown(BPoint) {
  if (!IsEnabled()) return;
  if (!(CurrentButtons(this) & B_PRIMARY_MOUSE_BUTTON)) return;
  fTracking = true;
  // Pointer events keep coming when the pointer leaves the view, so MouseUp() can end the press
  // there.
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BRadioButton::MouseUp(BPoint where) {
  if (!fTracking) return;
  fTracking = false;
  // Releasing outside the button cancels the choice.
  if (!IsEnabled() || !Bounds().Contains(where)) return;
  // The value is set before Invoke(), which also runs when the button was already on.
  SetValue(B_CONTROL_ON);
  Invoke();
}

void BRadioButton::DetachedFromWindow() {
  fTracking = false;
  BControl::DetachedFromWindow();
}

void BRadioButton::KeyDown(const char *bytes, int32 numBytes) {
  if (numBytes == 1 && bytes[0] == B_SPACE && IsEnabled()) {
    SetValue(B_CONTROL_ON);
    Invoke();
    return;
  }
  BControl::KeyDown(bytes, numBytes);
}
