// The controls' shared look and input helpers.

#include "platform/interface/ControlLook.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/interface/Window.h"

namespace interface_private {

// Gives the controls common measuring, drawing and input helpers. The drawing functions change pen
// and colours between PushState and PopState, so the caller's view state survives them. The
// Current functions read the message the view's window is handling, so they are meant to be called
// from within an input hook. The clipboard functions go through the current display and do without
// one quietly.
float LineHeight(const BFont &font) {
  font_height height;
  font.GetHeight(&height);
  return std::ceil(height.ascent + height.descent + height.leading);
}

// Leaves out the leading, so that the letters themselves are centred, and rounds down to a whole
// unit. With top 0, Height() 19, ascent 9 and descent 3, the baseline is (20 - 12) / 2 + 9 = 13.
float CentredBaseline(const BFont &font, BRect frame) {
  font_height height;
  font.GetHeight(&height);
  float textHeight = height.ascent + height.descent;
  return std::floor(frame.top + (frame.Height() + 1 - textHeight) / 2 + height.ascent);
}

void DrawBevel(BView *view, BRect frame, rgb_color base, bool pressed, bool enabled) {
  rgb_color face = pressed ? tint_color(base, B_DARKEN_2_TINT) : tint_color(base, 0.85f);
  rgb_color light = pressed ? tint_color(base, B_DARKEN_1_TINT) : make_color(255, 255, 255);
  rgb_color shadow =
      pressed ? tint_color(base, B_DARKEN_3_TINT) : tint_color(base, B_DARKEN_2_TINT);
  rgb_color outline = tint_color(base, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT);
  // Disabled wins over pressed: these three colours replace whatever was chosen above. The outline
  // depends on the enabled state alone and is kept.
  if (!enabled) {
    face = tint_color(base, 0.9f);
    light = tint_color(base, B_LIGHTEN_2_TINT);
    shadow = tint_color(base, B_DARKEN_1_TINT);
  }
  view->PushState();
  view->SetPenSize(1);
  view->SetHighColor(face);
  view->FillRect(frame.InsetByCopy(1, 1));
  view->SetHighColor(outline);
  view->StrokeRect(frame);
  BRect inner = frame.InsetByCopy(1, 1);
  // A frame two units wide, 0 to 1, insets to 1 to 0, which is not valid and leaves no room for
  // the edge lines.
  if (inner.IsValid()) {
    view->SetHighColor(light);
    view->StrokeLine(inner.LeftBottom(), inner.LeftTop());
    view->StrokeLine(inner.LeftTop(), inner.RightTop());
    view->SetHighColor(shadow);
    // The shadow starts one unit below the top right corner and stops one unit short of the bottom
    // left one, so both corners keep the light colour.
    view->StrokeLine(inner.RightTop() + BPoint(0, 1), inner.RightBottom());
    view->StrokeLine(inner.RightBottom(), inner.LeftBottom() + BPoint(1, 0));
  }
  view->PopState();
}

// Unlike DrawBevel, the edge lines run along the frame itself, with no separate outline around
// them.
void DrawWell(BView *view, BRect frame, bool enabled) {
  rgb_color base = PanelColor();
  view->PushState();
  view->SetPenSize(1);
  view->SetHighColor(enabled ? make_color(255, 255, 255) : tint_color(base, B_LIGHTEN_1_TINT));
  view->FillRect(frame.InsetByCopy(1, 1));
  // Sunken: dark above and left, light below and right.
  view->SetHighColor(tint_color(base, enabled ? B_DARKEN_3_TINT : B_DARKEN_1_TINT));
  view->StrokeLine(frame.LeftBottom(), frame.LeftTop());
  view->StrokeLine(frame.LeftTop(), frame.RightTop());
  view->SetHighColor(make_color(255, 255, 255));
  view->StrokeLine(frame.RightTop() + BPoint(0, 1), frame.RightBottom());
  view->StrokeLine(frame.RightBottom(), frame.LeftBottom() + BPoint(1, 0));
  view->PopState();
}

void DrawFocusOutline(BView *view, BRect frame) {
  view->PushState();
  view->SetPenSize(1);
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  view->StrokeRect(frame);
  view->PopState();
}

void DrawMarkLabel(BView *view, const BFont &font, const char *label, float x, BRect bounds,
                   bool enabled, bool focused) {
  float baseline = CentredBaseline(font, bounds);
  view->PushState();
  view->SetHighColor(LabelColor(enabled));
  view->DrawString(label, BPoint(x, baseline));
  view->PopState();
  // The outline's height is fixed at 12 above and 3 below the baseline, whatever the font, while
  // its width follows the measured label. A baseline of 13 gives an outline from 1 to 16.
  if (focused) {
    DrawFocusOutline(view, BRect(x - 2, baseline - 12, x + std::ceil(font.StringWidth(label)) + 1,
                                 baseline + 3));
  }
}

void DrawArrow(BView *view, BRect frame, ArrowDirection direction, bool enabled) {
  // The size is half the triangle's base, and the triangle is size + 1 deep. A frame from (0, 0)
  // to (12, 15) gives size 4 and centre (6, 7), so an up arrow has its tip at (6, 4) and its base
  // from (2, 9) to (10, 9). The minimum of 1 keeps an arrow in a tiny frame from collapsing to a
  // line.
  float size = std::floor(std::min(frame.Width(), frame.Height()) / 3);
  if (size < 1) size = 1;
  float cx = std::floor((frame.left + frame.right) / 2);
  float cy = std::floor((frame.top + frame.bottom) / 2);
  BPoint a, b, c;
  switch (direction) {
    case ArrowDirection::kUp:
      a = BPoint(cx, cy - size / 2 - 1), b = BPoint(cx - size, cy + size / 2);
      c = BPoint(cx + size, cy + size / 2);
      break;
    case ArrowDirection::kDown:
      a = BPoint(cx, cy + size / 2 + 1), b = BPoint(cx - size, cy - size / 2);
      c = BPoint(cx + size, cy - size / 2);
      break;
    case ArrowDirection::kLeft:
      a = BPoint(cx - size / 2 - 1, cy), b = BPoint(cx + size / 2, cy - size);
      c = BPoint(cx + size / 2, cy + size);
      break;
    case ArrowDirection::kRight:
      a = BPoint(cx + size / 2 + 1, cy), b = BPoint(cx - size / 2, cy - size);
      c = BPoint(cx - size / 2, cy + size);
      break;
  }
  view->PushState();
  view->SetHighColor(LabelColor(enabled));
  view->FillTriangle(a, b, c);
  view->PopState();
}

void DrawCheckMark(BView *view, BRect frame, rgb_color color) {
  view->PushState();
  view->SetHighColor(color);
  view->SetPenSize(2);
  // The corners are fractions of the frame, so the mark scales with it. In a check box the frame
  // is 7 by 7, and the stroke runs from about (0.8, 3.9) down to (2.8, 6) and up to (6.3, 0.8).
  float w = frame.Width(), h = frame.Height();
  BPoint start(frame.left + w * 0.12f, frame.top + h * 0.55f);
  BPoint bottom(frame.left + w * 0.4f, frame.top + h * 0.85f);
  BPoint end(frame.left + w * 0.9f, frame.top + h * 0.12f);
  view->StrokeLine(start, bottom);
  view->StrokeLine(bottom, end);
  view->PopState();
}

// Disabled text is a darker shade of the panel, so it stays close to its background even if the
// panel colour changes.
rgb_color LabelColor(bool enabled) {
  return enabled ? ui_color(B_CONTROL_TEXT_COLOR) : tint_color(PanelColor(), B_DARKEN_3_TINT);
}

rgb_color PanelColor() {
  return ui_color(B_PANEL_BACKGROUND_COLOR);
}

namespace {

// Null for a null view, a view outside a window or a window with no current message; the callers
// then return their starting values.
const BMessage *CurrentInput(const BView *view) {
  BWindow *window = view != NULL ? view->Window() : NULL;
  return window != NULL ? window->CurrentMessage() : NULL;
}

}  // namespace

uint32 CurrentModifiers(const BView *view) {
  int32 modifiers = 0;
  if (const BMessage *message = CurrentInput(view)) message->FindInt32("modifiers", &modifiers);
  return static_cast<uint32>(modifiers);
}

// These are the buttons as the message recorded them, not as they are now, so a press handled late
// still reads as a press.
uint32 CurrentButtons(const BView *view) {
  int32 buttons = 0;
  if (const BMessage *message = CurrentInput(view)) message->FindInt32("buttons", &buttons);
  return static_cast<uint32>(buttons);
}

int32 CurrentClicks(const BView *view) {
  // Starts at 1, not 0, so that code running outside an input message sees a single click.
  int32 clicks = 1;
  if (const BMessage *message = CurrentInput(view)) message->FindInt32("clicks", &clicks);
  return clicks;
}

bool ReadClipboardText(std::string *text) {
  text->clear();
  display::Display *screen = display::Display::Current();
  return screen == NULL || screen->ReadClipboardText(text);
}

void SetClipboardText(const std::string &text) {
  if (display::Display *screen = display::Display::Current()) screen->SetClipboardText(text);
}

bool ReadPrimaryText(std::string *text) {
  text->clear();
  display::Display *screen = display::Display::Current();
  return screen == NULL || screen->ReadPrimaryText(text);
}

void SetPrimaryText(const std::string &text) {
  if (display::Display *screen = display::Display::Current()) screen->SetPrimaryText(text);
}

void Beep() {
  if (display::Display *screen = display::Display::Current()) screen->Beep();
}

}  // namespace interface_private
