// BTextControl: a label and a one-line editable text field beside it.
//
// The label fills the control's left part up to the divider; the field,
// a white well, fills the rest. The field takes keyboard focus when the
// control was made B_NAVIGABLE (Tab reaches it) and when it is clicked;
// editing is described in TextInput.h. When the control has a message,
// Enter in the field invokes it; without one Enter goes on to the window's
// default button. Text() is always the field's current text.
//
// The field holds at most 100,000 characters, in a line at most 1,600,000
// pixels long (TextEditing.h): typing or pasting that would go beyond is
// refused whole with a beep and changes nothing, and SetText() cuts a
// longer text to the limit.
#ifndef PLATFORM_INTERFACE_TEXT_CONTROL_H
#define PLATFORM_INTERFACE_TEXT_CONTROL_H

#include "platform/interface/Control.h"

namespace interface_private {
class TextInput;
}

class BTextControl : public BControl {
 public:
  // label and text are copied (NULL: empty); the message is owned (may be
  // NULL). The divider starts where the label ends.
  BTextControl(BRect frame, const char *name, const char *label, const char *text,
               BMessage *message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BTextControl() override;

  // The text, valid until the next change; SetText replaces it (line breaks
  // become spaces, a text past the limit is cut) and puts the caret at its
  // end.
  const char *Text() const;
  virtual void SetText(const char *text);

  // The x (in the control's coordinates) where the field starts.
  virtual void SetDivider(float dividingLine);
  float Divider() const { return fDivider; }

  // The field's selection as byte offsets (start <= end).
  void GetSelection(int32 *start, int32 *end) const;
  void Select(int32 start, int32 end);

  // Ctrl+V in the field offers the clipboard's text here first. A control
  // that takes pasted text its own way (a list of several lines, say)
  // returns true, and the field stays as it was; by default nothing is
  // taken and the field inserts the text at the caret.
  virtual bool TakePastedText(const char *text);

  void SetEnabled(bool enabled) override;
  void SetLabel(const char *label) override;
  // Focus goes to the field.
  void MakeFocus(bool focus = true) override;
  // Width for the label and the current text; the height of one line in a
  // well.
  void GetPreferredSize(float *width, float *height) override;
  // The frame width (Bounds().Width()) at which the field, beside the
  // label up to the divider, shows `textWidth` pixels of text at once.
  float WidthShowing(float textWidth) const;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void FrameResized(float newWidth, float newHeight) override;
  void AttachedToWindow() override;

 private:
  BRect WellFrame() const;
  void LayOutField();

  interface_private::TextInput *fInput;  // owned as a child view
  float fDivider;
  // The flags asked for keyboard navigation: the field, not the control,
  // takes it, whenever the control is enabled.
  bool fFieldWantsNavigation;
};

#endif  // PLATFORM_INTERFACE_TEXT_CONTROL_H
