// BScrollBar: value, geometry, drawing and mouse tracking.

#include "platform/interface/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

using namespace interface_private;

namespace {

constexpr uint32 kRepeatMessage = PLATFORM_FOUR_CHAR('_', 'S', 'B', 'R');
constexpr bigtime_t kRepeatDelay = 300000;
constexpr bigtime_t kRepeatInterval = 50000;
constexpr float kMinimumThumb = 12;
constexpr float kWheelLine = 16;  // a line, for wheels, when the small step is finer

}  // namespace

// A maximum below the minimum is raised to it, and the value starts at the minimum. Attach() is
// used rather than SetTarget(), so construction links the target without scrolling it.
BScrollBar::BScrollBar(BRect frame, const char *name, BView *target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? (B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM)
                                    : (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM),
            B_WILL_DRAW | B_FRAME_EVENTS),
      fOrientation(direction),
      fMin(min),
      fMax(std::max(min, max)),
      fValue(min) {
  SetViewColor(PanelColor());
  Attach(target);
}

BScrollBar::~BScrollBar() {
  // Stop() joins the timer's thread, so no more repeats are posted to this view while it is being
  // destroyed. Detach() then clears the target's pointer to the bar.
  fRepeat.Stop();
  Detach();
}

// Target ---------------------------------------------------------------------------

void BScrollBar::Attach(BView *target) {
  Detach();
  if (target == NULL) return;
  // `slot` refers to the target's own pointer, so assigning it changes the view. A view has one
  // bar for each orientation; a bar displaced here loses its target.
  BScrollBar *&slot = fOrientation == B_VERTICAL ? target->fVerticalBar : target->fHorizontalBar;
  if (slot != NULL && slot != this) slot->fTarget = NULL;
  slot = this;
  fTarget = target;
}

void BScrollBar::Detach() {
  if (fTarget == NULL) return;
  BScrollBar *&slot = fOrientation == B_VERTICAL ? fTarget->fVerticalBar : fTarget->fHorizontalBar;
  // The slot is cleared only while it still names this bar, so another bar's link survives.
  if (slot == this) slot = NULL;
  fTarget = NULL;
}

void BScrollBar::SetTarget(BView *target) {
  Attach(target);
  KeepTargetAtValue();
}

void BScrollBar::SetTarget(const char *targetName) {
  // Outside a window no name can be looked up, and the NULL passed on detaches the current target.
  BView *found = Window() != NULL ? Window()->FindView(targetName) : NULL;
  SetTarget(found);
}

void BScrollBar::TargetDeleted(BView *target) {
  // Only the bar's side of the link is cleared; the view being deleted is not touched.
  if (target == fTarget) fTarget = NULL;
}

// The reverse direction of ValueChanged(): the bar follows a target that has scrolled. It does not
// call ValueChanged(), which would scroll the target again.
void BScrollBar::TargetScrolledTo(float position) {
  float value = std::clamp(position, fMin, fMax);
  if (value == fValue) return;
  fValue = value;
  Invalidate();
}

void BScrollBar::KeepTargetAtValue() {
  if (fTarget == NULL) return;
  BPoint origin = fTarget->Bounds().LeftTop();
  float current = fOrientation == B_VERTICAL ? origin.y : origin.x;
  // The target is scrolled only when its origin differs from the value.
  if (current != fValue) ValueChanged(fValue);
}

void BScrollBar::ValueChanged(float newValue) {
  if (fTarget == NULL) return;
  BPoint origin = fTarget->Bounds().LeftTop();
  if (fOrientation == B_VERTICAL) {
    origin.y = newValue;
  } else {
    origin.x = newValue;
  }
  fTarget->ScrollTo(origin);
}

// Value, range, proportion, steps ------------------------------------------------------

void BScrollBar::SetValue(float value) {
  // NaN would pass through std::clamp and then compare unequal to every value.
  if (std::isnan(value)) return;
  value = std::clamp(value, fMin, fMax);
  if (value == fValue) {
    // An unchanged value still brings back a target that was scrolled elsewhere, for instance
    // beyond the bar's range.
    KeepTargetAtValue();
    return;
  }
  // Stored before ValueChanged() scrolls the target, so a report back through TargetScrolledTo()
  // finds the same value and stops there.
  fValue = value;
  Invalidate();
  ValueChanged(fValue);
}

void BScrollBar::SetProportion(float proportion) {
  if (std::isnan(proportion)) return;
  proportion = std::clamp(proportion, 0.0f, 1.0f);
  if (proportion == fProportion) return;
  fProportion = proportion;
  Invalidate();
}

void BScrollBar::SetRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return;
  fMin = min;
  // Keeps fMin <= fMax, which std::clamp requires here and in the other methods.
  fMax = std::max(min, max);
  Invalidate();
  float clamped = std::clamp(fValue, fMin, fMax);
  if (clamped != fValue) {
    fValue = clamped;
    ValueChanged(fValue);
  } else {
    KeepTargetAtValue();
  }
}

void BScrollBar::GetRange(float *min, float *max) const {
  if (min != NULL) *min = fMin;
  if (max != NULL) *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep) {
  // NaN and negative steps become 0, so a step can never move the value the wrong way.
  fSmallStep = std::isnan(smallStep) ? 0 : std::max(0.0f, smallStep);
  fLargeStep = std::isnan(largeStep) ? 0 : std::max(0.0f, largeStep);
}

void BScrollBar::GetSteps(float *smallStep, float *largeStep) const {
  if (smallStep != NULL) *smallStep = fSmallStep;
  if (largeStep != NULL) *largeStep = fLargeStep;
}

float BScrollBar::WheelStep() const {
  // Three lines per wheel notch, capped by the large step when there is one. A small step of 1
  // gives 3 * 16 = 48; with a large step of 40 the result is 40.
  float line = std::max(fSmallStep, kWheelLine);
  float step = 3 * line;
  if (fLargeStep > 0) step = std::min(step, fLargeStep);
  return step;
}

// Geometry ---------------------------------------------------------------------------------

float BScrollBar::Length() const {
  BRect bounds = Bounds();
  return (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
}

float BScrollBar::ArrowLength() const {
  BRect bounds = Bounds();
  float thickness = (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
  // Arrows are as long as the bar is thick, but share a short bar equally: 15 pixels thick and 20
  // long gives two arrows of 10 and no track.
  return std::floor(std::min(thickness, Length() / 2));
}

void BScrollBar::ThumbExtent(float *start, float *length) const {
  float track = std::max(0.0f, Length() - 2 * ArrowLength());
  // The lower bound shrinks with the track so that it never exceeds the upper one. For a bar 200
  // long and 15 thick, at proportion 0.25 and value 50 of 0 to 100, the track is 170, the thumb 43
  // and the travel 127, so the thumb starts at 15 + 64 = 79.
  float thumb = std::clamp(std::round(track * fProportion), std::min(kMinimumThumb, track), track);
  float travel = track - thumb;
  float fraction = IsScrollable() ? (fValue - fMin) / (fMax - fMin) : 0;
  *start = ArrowLength() + std::round(travel * fraction);
  *length = thumb;
}

float BScrollBar::Along(BPoint where) const {
  BRect bounds = Bounds();
  return fOrientation == B_VERTICAL ? where.y - bounds.top : where.x - bounds.left;
}

BRect BScrollBar::PartFrame(Part part) const {
  BRect bounds = Bounds();
  float start = 0, length = 0;
  float arrow = ArrowLength();
  switch (part) {
    case Part::kDecrement:
      length = arrow;
      break;
    case Part::kIncrement:
      start = Length() - arrow;
      length = arrow;
      break;
    case Part::kThumb:
      ThumbExtent(&start, &length);
      break;
    default:
      // The track parts have no frame of their own; the invalid rectangle tells Draw() to skip a
      // part.
      return BRect();
  }
  if (length <= 0) return BRect();
  if (fOrientation == B_VERTICAL) {
    // The edges are inclusive, hence the - 1: a part of length 15 starting at 0 ends at 15 - 1 =
    // 14.
    return BRect(bounds.left, bounds.top + start, bounds.right, bounds.top + start + length - 1);
  }
  return BRect(bounds.left + start, bounds.top, bounds.left + start + length - 1, bounds.bottom);
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const {
  float along = Along(where);
  float arrow = ArrowLength();
  // The arrows are tested first and have no outer limit, so a point beyond either end of the bar
  // counts as that end's arrow.
  if (along < arrow) return Part::kDecrement;
  if (along >= Length() - arrow) return Part::kIncrement;
  float start = 0, length = 0;
  ThumbExtent(&start, &length);
  if (along < start) return Part::kTrackBefore;
  if (along >= start + length) return Part::kTrackAfter;
  return Part::kThumb;
}

// Drawing ------------------------------------------------------------------------------------

void BScrollBar::Draw(BRect) {
  BRect bounds = Bounds();
  bool enabled = IsScrollable();
  rgb_color panel = PanelColor();
  PushState();
  SetHighColor(tint_color(panel, enabled ? B_DARKEN_1_TINT : 0.9f));
  FillRect(bounds);
  SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
  StrokeRect(bounds);
  PopState();
  bool vertical = fOrientation == B_VERTICAL;
  BRect less = PartFrame(Part::kDecrement), more = PartFrame(Part::kIncrement);
  if (less.IsValid()) {
    DrawBevel(this, less, panel, fHeld == Part::kDecrement, enabled);
    DrawArrow(this, less, vertical ? ArrowDirection::kUp : ArrowDirection::kLeft, enabled);
  }
  if (more.IsValid()) {
    DrawBevel(this, more, panel, fHeld == Part::kIncrement, enabled);
    DrawArrow(this, more, vertical ? ArrowDirection::kDown : ArrowDirection::kRight, enabled);
  }
  if (!enabled) return;
  BRect thumb = PartFrame(Part::kThumb);
  if (!thumb.IsValid()) return;
  DrawBevel(this, thumb, panel, false, true);
  // Three grip lines across the middle of the thumb.
  PushState();
  float middle = vertical ? std::floor((thumb.top + thumb.bottom) / 2)
                          : std::floor((thumb.left + thumb.right) / 2);
  for (int i = -1; i <= 1; ++i) {
    float at = middle + 3 * i;
    SetHighColor(tint_color(panel, B_DARKEN_3_TINT));
    // A thumb of the minimum 12 pixels has a Height() of 11 and gets no grip lines, which span 7
    // pixels.
    if (vertical && thumb.Height() > 12) {
      StrokeLine(BPoint(thumb.left + 4, at), BPoint(thumb.right - 4, at));
    } else if (!vertical && thumb.Width() > 12) {
      StrokeLine(BPoint(at, thumb.top + 4), BPoint(at, thumb.bottom - 4));
    }
  }
  PopState();
}

// Mouse ------------------------------------------------------------------------------------

void BScrollBar::MouseDown(BPoint where) {
  if (!IsScrollable()) return;
  uint32 buttons = CurrentButtons(this);
  if (!(buttons & B_PRIMARY_MOUSE_BUTTON)) return;
  fHeld = PartAt(where);
  fPointer = where;
  SetMouseEventMask(B_POINTER_EVENTS);
  if (fHeld == Part::kThumb) {
    float start = 0, length = 0;
    ThumbExtent(&start, &length);
    // Remembers where the thumb was gripped, so that it does not jump to put its start under the
    // pointer.
    fDragOffset = Along(where) - start;
    return;
  }
  // The first step happens at once; the timer adds the next after 0.3 seconds and then one every
  // 0.05 seconds.
  StepHeldPart();
  Invalidate();
  fRepeat.Start(this, kRepeatMessage, kRepeatDelay, kRepeatInterval);
}

// Makes one step for the held part and returns whether repeating is still useful;
// MessageReceived() stops the timer on false.
bool BScrollBar::StepHeldPart() {
  float start = 0, length = 0;
  ThumbExtent(&start, &length);
  float pointer = Along(fPointer);
  switch (fHeld) {
    case Part::kDecrement:
      SetValue(fValue - fSmallStep);
      // SetValue() has already clamped the value, so reaching the end of the range stops the
      // repeats.
      return fValue > fMin;
    case Part::kIncrement:
      SetValue(fValue + fSmallStep);
      return fValue < fMax;
    case Part::kTrackBefore:
      // Page until the thumb reaches the pointer.
      if (pointer >= start) return false;
      SetValue(fValue - fLargeStep);
      return true;
    case Part::kTrackAfter:
      if (pointer < start + length) return false;
      SetValue(fValue + fLargeStep);
      return true;
    default:
      return false;
  }
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage *) {
  if (fHeld == Part::kNone) return;
  // Kept for the track parts too: StepHeldPart() pages towards the latest pointer position, not
  // the one first pressed.
  fPointer = where;
  if (fHeld != Part::kThumb) return;
  float start = 0, length = 0;
  ThumbExtent(&start, &length);
  float travel = Length() - 2 * ArrowLength() - length;
  // A thumb that fills the track cannot move, and the division below needs a travel above 0.
  if (travel <= 0) return;
  // Inverts ThumbExtent(). With its example figures and a grip offset of 10, a pointer at 89 gives
  // (89 - 10 - 15) / 127 = 0.504, or value 50.4 in a range of 0 to 100.
  float fraction = (Along(where) - fDragOffset - ArrowLength()) / travel;
  SetValue(fMin + std::clamp(fraction, 0.0f, 1.0f) * (fMax - fMin));
}

void BScrollBar::MouseUp(BPoint) {
  Release();
}

void BScrollBar::Release() {
  fRepeat.Stop();
  if (fHeld != Part::kNone) Invalidate();
  fHeld = Part::kNone;
}

void BScrollBar::MessageReceived(BMessage *message) {
  switch (message->what) {
    case kRepeatMessage:
      // A repeat posted just before the release can still arrive after it; fHeld is then kNone and
      // the message does nothing.
      if (fHeld != Part::kNone && fHeld != Part::kThumb && !StepHeldPart()) fRepeat.Stop();
      return;
    case B_MOUSE_WHEEL_CHANGED: {
      float dx = 0, dy = 0;
      message->FindFloat("be:wheel_delta_x", &dx);
      message->FindFloat("be:wheel_delta_y", &dy);
      // A horizontal bar prefers the sideways delta but falls back to the vertical one, so an
      // ordinary wheel moves it as well.
      float delta = fOrientation == B_VERTICAL ? dy : (dx != 0 ? dx : dy);
      if (delta != 0 && IsScrollable()) SetValue(fValue + delta * WheelStep());
      return;
    }
    default:
      BView::MessageReceived(message);
  }
}

void BScrollBar::DetachedFromWindow() {
  // The release of a press under way may not arrive here any more, so the timer and the held part
  // are reset now.
  Release();
}
