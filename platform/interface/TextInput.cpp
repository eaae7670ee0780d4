// The text field of BTextControl: drawing, caret, scrolling and input.

#include "platform/interface/TextInput.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/TextControl.h"
#include "platform/interface/TextLayout.h"
#include "platform/interface/Window.h"

namespace interface_private {

namespace {

constexpr float kTextInset = 2;  // between the field's edge and the text
// Identifies the timer's ticks in MessageReceived(); with the interval below, in microseconds,
// they come about 20 times a second.
constexpr uint32 kAutoScroll = PLATFORM_FOUR_CHAR('_', 'T', 'A', 'S');
constexpr bigtime_t kAutoScrollInterval = 50000;

}  // namespace

// Pulse events drive the caret's blinking and frame events let the scroll position follow a
// resize.
TextInput::TextInput(BRect frame, BTextControl *owner)
    : BView(frame, "_input_", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
            B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS),
      fOwner(owner) {
  SetViewColor(255, 255, 255);
  SetLowColor(255, 255, 255);
}

TextInput::~TextInput() {
  // The ticks are addressed to this view, so they end before it goes away.
  fAutoScroll.Stop();
}

void TextInput::SetEnabled(bool enabled) {
  fEnabled = enabled;
  rgb_color background = enabled ? make_color(255, 255, 255) : tint_color(PanelColor(), 0.6f);
  SetViewColor(background);
  SetLowColor(background);
  // fEnabled is already false here, but MakeFocus() refuses only gaining the focus, so giving it
  // up still works.
  if (!enabled && IsFocus()) MakeFocus(false);
  Invalidate();
}

float TextInput::TextLeft() const {
  // Negative once scrolled: with fScrollX at 30 the text starts at -28. OffsetAt() subtracts the
  // same value, so drawing and hit testing must both go through here.
  return kTextInset - fScrollX;
}

float TextInput::WidthShowing(float textWidth) {
  return textWidth + 2 * kTextInset - 1;  // the inverse of VisibleWidth()
}

float TextInput::VisibleWidth() const {
  return std::max(1.0f, Bounds().Width() + 1 - 2 * kTextInset);
}

void TextInput::SetFont(const BFont *font, uint32 mask) {
  BView::SetFont(font, mask);
  // BView merges the masked fields first; FollowFont() then reads back the complete font.
  FollowFont();
}

// Drawing, clicks and keys start with this, so that offsets are found in the same font the text is
// drawn in.
void TextInput::FollowFont() {
  BFont now;
  GetFont(&now);
  fEditing.SetFont(now);
}

float TextInput::CaretX(int32 offset) const {
  return TextLayout::CaretX(fEditing.Font(), fEditing.Text(), offset);
}

int32 TextInput::OffsetAt(float x) const {
  return fEditing.OffsetAt(x - TextLeft());
}

void TextInput::ScrollToCaret() {
  float visible = VisibleWidth();
  float caret = CaretX(fEditing.Caret());
  float total = TextLayout::Width(fEditing.Font(), fEditing.Text());
  if (caret - fScrollX > visible) fScrollX = caret - visible;
  if (caret < fScrollX) fScrollX = std::max(0.0f, caret - visible / 3);
  // Never leave empty room at the right while text is hidden at the left.
  fScrollX = std::clamp(fScrollX, 0.0f, std::max(0.0f, total - visible));
  fScrollX = std::max(fScrollX, caret - visible);
  fScrollX = std::round(std::max(0.0f, fScrollX));
}

void TextInput::EditingChanged() {
  ScrollToCaret();
  ShowCaretNow();
}

void TextInput::ShowCaretNow() {
  // Restarts the blink in its visible phase, so the caret does not vanish while it is being moved.
  fCaretOn = true;
  Invalidate();
}

void TextInput::Draw(BRect) {
  FollowFont();
  BFont font;
  GetFont(&font);
  BRect bounds = Bounds();
  float left = TextLeft();
  float baseline = CentredBaseline(font, bounds);
  bool focused = IsFocus() && Window() != NULL && Window()->IsActive();
  // The bands go down before the text, which B_OP_OVER then draws without erasing them.
  if (fEditing.HasSelection()) DrawSelection(bounds, focused);
  PushState();
  SetHighColor(LabelColor(fEnabled));
  SetDrawingMode(B_OP_OVER);
  DrawString(fEditing.Text().c_str(), BPoint(left, baseline));
  PopState();
  if (focused && fCaretOn && !fEditing.HasSelection()) {
    float x = std::round(left + CaretX(fEditing.Caret()));
    font_height height;
    font.GetHeight(&height);
    PushState();
    SetHighColor(0, 0, 0);
    // Both end points are painted, hence the -1: ascent 11 and descent 3 on baseline 15 give rows
    // 4 to 17, 14 pixels.
    StrokeLine(BPoint(x, baseline - height.ascent), BPoint(x, baseline + height.descent - 1));
    PopState();
  }
}

// The selected characters may lie in several places in text of both
// directions: each gets its band.
void TextInput::DrawSelection(BRect bounds, bool focused) {
  const float left = TextLeft();
  PushState();
  SetHighColor(focused ? make_color(170, 196, 240) : tint_color(PanelColor(), B_DARKEN_1_TINT));
  for (const TextSpan &span : TextLayout::Spans(
           fEditing.Font(), fEditing.Text(), fEditing.SelectionStart(), fEditing.SelectionEnd())) {
    // Rounds outwards to whole pixels, and the right edge is inclusive: a band from 12.2 to 22.6
    // fills columns 12 to 22.
    FillRect(BRect(std::floor(left + span.left), bounds.top + 1, std::ceil(left + span.right) - 1,
                   bounds.bottom - 1));
  }
  PopState();
}

void TextInput::MouseDown(BPoint where) {
  if (!fEnabled) return;
  FollowFont();
  MakeFocus(true);
  int32 clicks = CurrentClicks(this);
  bool extend = CurrentModifiers(this) & B_SHIFT_KEY;
  int32 offset = OffsetAt(where.x);
  const uint32 buttons = CurrentButtons(this);
  if ((buttons & B_TERTIARY_MOUSE_BUTTON) && !(buttons & B_PRIMARY_MOUSE_BUTTON)) {
    PastePrimaryAt(offset);
    return;
  }
  if (clicks >= 3) {
    fEditing.SelectAll();
    OfferSelection();
  } else if (clicks == 2) {
    fEditing.SelectWordAt(offset);
    OfferSelection();
  } else {
    fEditing.MoveCaretTo(offset, extend);
    fTracking = true;
    SetMouseEventMask(B_POINTER_EVENTS);
  }
  EditingChanged();
}

void TextInput::MouseMoved(BPoint where, uint32, const BMessage *) {
  if (!fTracking) return;
  uint32 buttons = CurrentButtons(this);
  // Ends the drag even if the button's release never reached MouseUp().
  if (!(buttons & B_PRIMARY_MOUSE_BUTTON)) {
    fTracking = false;
    fAutoScroll.Stop();
    return;
  }
  fEditing.MoveCaretTo(OffsetAt(where.x), true);
  EditingChanged();
  BRect bounds = Bounds();
  // Ticks carry no pointer position, so the last one is kept for them.
  fDragX = where.x;
  bool pastAnEnd = where.x < bounds.left || where.x > bounds.right;
  // A running timer is left alone; further moves only update fDragX, which sets the pace of the
  // next tick.
  if (pastAnEnd && !fAutoScroll.IsRunning()) {
    fAutoScroll.Start(this, kAutoScroll, kAutoScrollInterval, kAutoScrollInterval);
  } else if (!pastAnEnd) {
    fAutoScroll.Stop();
  }
}

void TextInput::MouseUp(BPoint) {
  if (fTracking) OfferSelection();  // the end of a drag
  fTracking = false;
  fAutoScroll.Stop();
}

void TextInput::OfferSelection() {
  if (fEditing.HasSelection()) SetPrimaryText(fEditing.SelectedText());
}

void TextInput::PastePrimaryAt(int32 offset) {
  // As a paste from the clipboard, at the place clicked, the selection
  // left alone but for the caret.
  std::string pasted;
  if (!ReadPrimaryText(&pasted)) {
    Beep();
    return;
  }
  if (pasted.empty()) return;
  fEditing.MoveCaretTo(offset, false);
  if (fOwner != NULL && fOwner->TakePastedText(pasted.c_str())) return;
  if (!fEditing.Insert(pasted)) Beep();
  EditingChanged();
}

void TextInput::MessageReceived(BMessage *message) {
  if (message->what != kAutoScroll) {
    BView::MessageReceived(message);
    return;
  }
  // A tick may already have been queued when the drag ended; it must not move the caret.
  if (!fTracking) {
    fAutoScroll.Stop();
    return;
  }
  // Further towards the side the pointer is on: the farther past the end
  // the pointer is, the more characters each tick.
  BRect bounds = Bounds();
  float distance = fDragX < bounds.left ? bounds.left - fDragX : fDragX - bounds.right;
  // One character at least, and one more for each full 8 pixels: 20 pixels past the end gives 1 +
  // 2 = 3 per tick.
  int32 steps = 1 + static_cast<int32>(std::max(0.0f, distance) / 8);
  int32 caret = fEditing.Caret();
  for (int32 i = 0; i < steps; ++i) {
    caret = fDragX < bounds.left ? fEditing.PreviousBoundary(caret) : fEditing.NextBoundary(caret);
  }
  fEditing.MoveCaretTo(caret, true);
  EditingChanged();
}

void TextInput::DetachedFromWindow() {
  fTracking = false;
  fAutoScroll.Stop();
}

bool TextInput::Shortcut(char key) {
  switch (key | 0x20) {  // either case
    case 'a':
      fEditing.SelectAll();
      OfferSelection();
      break;
    case 'c':
      if (fEditing.HasSelection()) SetClipboardText(fEditing.SelectedText());
      break;
    case 'x':
      if (fEditing.HasSelection()) {
        SetClipboardText(fEditing.SelectedText());
        fEditing.DeleteSelection();
      }
      break;
    case 'v': {
      // Nothing on the clipboard changes nothing; a text that cannot be
      // read whole, or that would take the field past its limit, is
      // refused with a beep, and the field stays as it was. The owning
      // control may take a whole text its own way first.
      std::string pasted;
      if (!ReadClipboardText(&pasted)) {
        Beep();
        break;
      }
      if (fOwner != NULL && !pasted.empty() && fOwner->TakePastedText(pasted.c_str())) return true;
      if (!fEditing.Insert(pasted)) Beep();
      break;
    }
    default:
      return false;
  }
  EditingChanged();
  return true;
}

void TextInput::KeyDown(const char *bytes, int32 numBytes) {
  if (!fEnabled || numBytes < 1) return;
  FollowFont();
  uint32 modifiers = CurrentModifiers(this);
  bool extend = modifiers & B_SHIFT_KEY;
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (modifiers & (B_CONTROL_KEY | B_COMMAND_KEY)) {
    if (numBytes == 1 && (first == B_LEFT_ARROW || first == B_RIGHT_ARROW)) {
      if (first == B_LEFT_ARROW) {
        fEditing.WordLeft(extend);
      } else {
        fEditing.WordRight(extend);
      }
      if (extend) OfferSelection();
      EditingChanged();
      return;
    }
    if (numBytes == 1 && first >= 0x20 && Shortcut(bytes[0])) return;
    BView::KeyDown(bytes, numBytes);
    return;
  }
  switch (numBytes == 1 ? first : 0) {
    case B_LEFT_ARROW:
      fEditing.Left(extend);
      if (extend) OfferSelection();
      break;
    case B_RIGHT_ARROW:
      fEditing.Right(extend);
      if (extend) OfferSelection();
      break;
    case B_HOME:
    case B_UP_ARROW:
      fEditing.Home(extend);
      if (extend) OfferSelection();
      break;
    case B_END:
    case B_DOWN_ARROW:
      fEditing.End(extend);
      if (extend) OfferSelection();
      break;
    case B_BACKSPACE:
      fEditing.Backspace();
      break;
    case B_DELETE:
      fEditing.Delete();
      break;
    case B_ENTER:
      if (fOwner->Message() != NULL) {
        fOwner->Invoke();
      } else {
        BView::KeyDown(bytes, numBytes);
      }
      return;
    default:
      if (first < 0x20) return;  // Escape, Tab, Page Up... do not type
      if (!fEditing.Insert(std::string(bytes, static_cast<size_t>(numBytes)))) Beep();
      break;
  }
  EditingChanged();
}

void TextInput::MakeFocus(bool focus) {
  if (focus && !fEnabled) return;
  // The state is compared before and after the base call, so a call that changes nothing neither
  // selects the text nor redraws.
  bool was = IsFocus();
  BView::MakeFocus(focus);
  if (was == IsFocus()) return;
  if (!IsFocus()) fAutoScroll.Stop();
  // Keyboard navigation (Tab) into the field selects its text, ready to
  // retype; focus given back by a closing menu or by a click does not.
  if (IsFocus() && ArrivedByTab()) fEditing.SelectAll();
  EditingChanged();
  if (Parent() != NULL) Parent()->Invalidate();
}

// Looks at the message the window is handling right now, so it gives the right answer only when
// called during the focus change itself.
bool TextInput::ArrivedByTab() const {
  const BMessage *message = Window() != NULL ? Window()->CurrentMessage() : NULL;
  const char *bytes = NULL;
  return message != NULL && message->what == B_KEY_DOWN &&
         message->FindString("bytes", &bytes) == B_OK && bytes != NULL && bytes[0] == B_TAB;
}

void TextInput::Pulse() {
  if (!IsFocus()) return;
  // The phase flips in an inactive window too; Draw() leaves the caret out there.
  fCaretOn = !fCaretOn;
  Invalidate();
}

void TextInput::FrameResized(float, float) {
  // The visible width has changed, so the scroll limits have too; the blink phase is left alone.
  ScrollToCaret();
  Invalidate();
}

// Gaining and losing activation are treated alike, because Draw() asks the window itself when
// choosing the selection colour and whether to show the caret.
void TextInput::WindowActivated(bool) {
  if (!IsFocus()) return;
  ShowCaretNow();
  // The focus ring around the field is drawn by the text control.
  if (Parent() != NULL) Parent()->Invalidate();
}

}  // namespace interface_private
