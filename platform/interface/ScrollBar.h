// BScrollBar: a bar that shows and sets how far its target view is
// scrolled along one axis.
//
// The value runs over the range [min, max] and is the target's scroll
// position (its Bounds() left or top). Arrows at both ends move it by the
// small step, repeating while held; a click on the track moves it by the
// large step towards the pointer, also repeating; the thumb, whose length
// shows the proportion of the whole that is visible, can be dragged; the
// mouse wheel over the bar moves it three lines. Moving the bar scrolls the
// target with ScrollTo(), and a target scrolled by other means moves the
// bar. A range whose max is not above its min leaves nothing to scroll:
// the target is kept at min and the bar is drawn without a thumb.
//
// The target is observed, not owned: a target that is deleted is forgotten.
#ifndef PLATFORM_INTERFACE_SCROLL_BAR_H
#define PLATFORM_INTERFACE_SCROLL_BAR_H

#include "platform/interface/RepeatTimer.h"
#include "platform/interface/View.h"

// The thickness of standard scroll bars.
constexpr float B_V_SCROLL_BAR_WIDTH = 14.0f;
constexpr float B_H_SCROLL_BAR_HEIGHT = 14.0f;

class BScrollBar : public BView {
 public:
  BScrollBar(BRect frame, const char *name, BView *target, float min, float max,
             orientation direction);
  ~BScrollBar() override;

  // Clamped to the range; scrolls the target.
  void SetValue(float value);
  float Value() const { return fValue; }
  // The visible part of the whole, 0 to 1 (clamped).
  void SetProportion(float proportion);
  float Proportion() const { return fProportion; }
  // max below min is taken as min; the value is clamped into the range.
  void SetRange(float min, float max);
  void GetRange(float *min, float *max) const;
  // Negative steps are taken as 0.
  void SetSteps(float smallStep, float largeStep);
  void GetSteps(float *smallStep, float *largeStep) const;

  void SetTarget(BView *target);
  void SetTarget(const char *targetName);
  BView *Target() const { return fTarget; }
  orientation Orientation() const { return fOrientation; }

  // Called when the bar's value changes; the default scrolls the target.
  virtual void ValueChanged(float newValue);

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage *dragMessage) override;
  void MouseUp(BPoint where) override;
  void MessageReceived(BMessage *message) override;
  void DetachedFromWindow() override;

  // How far one wheel notch (delta 1) moves the bar.
  float WheelStep() const;

 private:
  friend class BView;  // tells the bar about its target's scrolling and end

  enum class Part { kNone, kDecrement, kIncrement, kTrackBefore, kTrackAfter, kThumb };

  // For BView: the target scrolled to `position` on this bar's axis, or
  // is being deleted.
  void TargetScrolledTo(float position);
  void TargetDeleted(BView *target);

  bool IsScrollable() const { return fMax > fMin; }
  // Lengths along the bar's axis.
  float Length() const;
  float ArrowLength() const;
  void ThumbExtent(float *start, float *length) const;
  BRect PartFrame(Part part) const;
  Part PartAt(BPoint where) const;
  float Along(BPoint where) const;
  // One step of the part being held; false when it has nothing more to do.
  bool StepHeldPart();
  void Release();
  void KeepTargetAtValue();
  void Attach(BView *target);
  void Detach();

  BView *fTarget = NULL;  // observed
  orientation fOrientation;
  float fMin, fMax;
  float fValue;
  float fProportion = 0;
  float fSmallStep = 1, fLargeStep = 10;
  Part fHeld = Part::kNone;
  float fDragOffset = 0;  // from the thumb's start to the pointer
  BPoint fPointer;        // last pointer position while a part is held
  interface_private::RepeatTimer fRepeat;
};

#endif  // PLATFORM_INTERFACE_SCROLL_BAR_H
