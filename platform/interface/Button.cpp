// BButton: tracking a press, keyboard invocation, default-button look.

#include "platform/interface/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

using namespace interface_private;

namespace {

constexpr float kMinimumWidth = 75;
constexpr float kLabelPadding = 12;           // each side of the label
constexpr float kVerticalPadding = 5;         // above and below a line of text
constexpr float kDefaultRing = 3;             // the extra frame of the default button
constexpr bigtime_t kKeyPressShown = 100000;  // how long a key press shows the pressed look

}  // namespace

BButton::BButton(BRect frame, const char *name, const char *label, BMessage *message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {}

BButton::~BButton() = default;

void BButton::MakeDefault(bool flag) {
  BWindow *window = Window();
  if (window == NULL) return;
  if (flag) {
    window->SetDefaultButton(this);
  } else if (IsDefault()) {
    window->SetDefaultButton(nullptr);
  }
}

bool BButton::IsDefault() const {
  return Window() != NULL && Window()->DefaultButton() == this;
}

void BButton::GetPreferredSize(float *width, float *height) {
  BFont font;
  GetFont(&font);
  float labelWidth = std::ceil(font.StringWidth(Label()));
  if (width != NULL) *width = std::max(kMinimumWidth, labelWidth + 2 * kLabelPadding);
  if (height != NULL) *height = LineHeight(font) + 2 * kVerticalPadding;
}

void BButton::Draw(BRect) {
  BRect frame = Bounds();
  bool enabled = IsEnabled();
  if (IsDefault()) {
    // A dark ring around a smaller face.
    PushState();
    SetHighColor(tint_color(PanelColor(), enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
    SetPenSize(2);
    StrokeRect(frame);
    PopState();
    frame.InsetBy(kDefaultRing, kDefaultRing);
  }
  bool pressed = Value() == B_CONTROL_ON;
  DrawBevel(this, frame, PanelColor(), pressed, enabled);
  BFont font;
  GetFont(&font);
  float textWidth = font.StringWidth(Label());
  float x = std::floor(frame.left + (frame.Width() + 1 - textWidth) / 2);
  float y = CentredBaseline(font, frame);
  if (pressed) {
    x += 1;
    y += 1;
  }
  PushState();
  SetHighColor(LabelColor(enabled));
  DrawString(Label(), BPoint(x, y));
  if (IsFocusShown()) {
    // Underline the label, as the classic look marks the focused button.
    float underline = y + 2;
    SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
    StrokeLine(BPoint(x - 1, underline), BPoint(x + std::ceil(textWidth), underline));
  }
  PopState();
}

void BButton::MouseDown(BPoint) {
  if (!IsEnabled()) return;
  uint32 buttons = CurrentButtons(this);
  if (!(buttons & B_PRIMARY_MOUSE_BUTTON)) return;
  fTracking = true;
  SetValue(B_CONTROL_ON);
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage *) {
  if (!fTracking) return;
  SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where) {
  if (!fTracking) return;
  fTracking = false;
  SetValue(B_CONTROL_OFF);
  if (IsEnabled() && Bounds().Contains(where)) Invoke();
}

void BButton::DetachedFromWindow() {
  if (fTracking) {
    fTracking = false;
    SetValue(B_CONTROL_OFF);
  }
  BControl::DetachedFromWindow();
}

void BButton::KeyDown(const char *bytes, int32 numBytes) {
  bool press = numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER);
  if (!press) {
    BControl::KeyDown(bytes, numBytes);
    return;
  }
  if (!IsEnabled() || IsHidden()) return;
  ShowKeyPress();
  Invoke();
}

void BButton::ShowKeyPress() {
  BWindow *window = Window();
  // Only the window's own thread can put a frame on the screen meanwhile;
  // a press made mid-drag keeps the look the pointer gives it.
  if (window == NULL || fTracking || window->Thread() != find_thread(NULL)) return;
  int32 value = Value();
  SetValue(B_CONTROL_ON);
  window->UpdateIfNeeded();
  snooze(kKeyPressShown);
  SetValue(value);
}
