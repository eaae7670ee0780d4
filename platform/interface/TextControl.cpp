// BTextControl: label, divider and the field's well.

#include "platform/interface/TextControl.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/ControlLook.h"
#include "platform/interface/TextInput.h"
#include "platform/interface/Window.h"

using interface_private::TextInput;

namespace {

constexpr float kWellPadding = 4;  // between the text line and the well's edge
constexpr float kLabelGap = 4;     // between a label and its field by default
constexpr float kMinimumFieldWidth = 40;
constexpr float kWellBorder = 2;  // between the well's edge and the field

}  // namespace

BTextControl::BTextControl(BRect frame, const char *name, const char *label, const char *text,
                           BMessage *message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags & ~B_NAVIGABLE),
      fInput(NULL),
      fFieldWantsNavigation((flags & B_NAVIGABLE) != 0) {
  // The label's width is rounded up before the gap is added, so a label 31.2 wide gives 32 + 4 =
  // 36. An empty label gives 0, and the well then spans the whole control.
  fDivider = Label()[0] != '\0' ? std::ceil(be_plain_font->StringWidth(Label())) + kLabelGap : 0;
  // The 10 by 10 frame is only a placeholder; LayOutField() below replaces it, and needs both
  // fDivider and fInput to be set by then.
  fInput = new TextInput(BRect(0, 0, 10, 10), this);
  fInput->SetFlags(fInput->Flags() | (flags & B_NAVIGABLE));
  fInput->Editing().SetText(text != NULL ? text : "");
  AddChild(fInput);
  LayOutField();
}

BTextControl::~BTextControl() = default;

const char *BTextControl::Text() const {
  return fInput->Editing().Text().c_str();
}

void BTextControl::SetText(const char *text) {
  fInput->Editing().SetText(text != NULL ? text : "");
  // Editing() hands out plain state that knows nothing of the view, so the field has to be told
  // after each change made through it.
  fInput->EditingChanged();
}

void BTextControl::SetDivider(float dividingLine) {
  // A divider of 0 also stops Draw() from drawing the label.
  fDivider = std::max(0.0f, dividingLine);
  LayOutField();
  Invalidate();
}

void BTextControl::GetSelection(int32 *start, int32 *end) const {
  if (start != NULL) *start = fInput->Editing().SelectionStart();
  if (end != NULL) *end = fInput->Editing().SelectionEnd();
}

void BTextControl::Select(int32 start, int32 end) {
  fInput->Editing().Select(start, end);
  fInput->EditingChanged();
}

void BTextControl::SetEnabled(bool enabled) {
  BControl::SetEnabled(enabled);
  // The field, not the control, is what keyboard navigation stops at.
  SetFlags(Flags() & ~B_NAVIGABLE);
  // Worked out from the remembered wish, not from the field's present flags: disabling clears the
  // flag there, so enabling again could not tell whether it had ever been set.
  uint32 inputFlags = fInput->Flags() & ~B_NAVIGABLE;
  if (enabled && fFieldWantsNavigation) inputFlags |= B_NAVIGABLE;
  fInput->SetFlags(inputFlags);
  fInput->SetEnabled(enabled);
  Invalidate();
}

void BTextControl::SetLabel(const char *label) {
  BControl::SetLabel(label);
  Invalidate();
}

void BTextControl::MakeFocus(bool focus) {
  fInput->MakeFocus(focus);
}

void BTextControl::GetPreferredSize(float *width, float *height) {
  BFont font;
  GetFont(&font);
  float lineHeight = interface_private::LineHeight(font);
  // Text 50.3 wide asks for 51 + 8 = 59; text 20 wide asks for 28, which the minimum of 40
  // overrides.
  float textWidth = std::ceil(font.StringWidth(Text())) + 2 * kWellPadding;
  if (width != NULL) *width = fDivider + std::max(kMinimumFieldWidth, textWidth);
  if (height != NULL) *height = lineHeight + 2 * kWellPadding;
}

float BTextControl::WidthShowing(float textWidth) const {
  // The reverse of LayOutField(), which takes kWellBorder off both sides: with a divider at 36,
  // the frame is 40 wider than the field.
  return fDivider + 2 * kWellBorder + TextInput::WidthShowing(textWidth);
}

BRect BTextControl::WellFrame() const {
  BRect bounds = Bounds();
  BFont font;
  GetFont(&font);
  float wellHeight = interface_private::LineHeight(font) + 2 * kWellPadding;
  // With a line height of 16 the well is 24 high; in bounds 31 high it starts at floor(7 / 2) = 3.
  // A control lower than the well starts it at 0 and cuts it off at the bottom edge.
  float top = bounds.top + std::floor(std::max(0.0f, bounds.Height() - wellHeight) / 2);
  float bottom = std::min(bounds.bottom, top + wellHeight);
  // A divider past the right edge leaves a well of no width instead of an inverted rectangle.
  float left = std::min(bounds.left + fDivider, bounds.right);
  return BRect(left, top, bounds.right, bottom);
}

void BTextControl::LayOutField() {
  BRect field = WellFrame().InsetByCopy(kWellBorder, kWellBorder);
  // Insetting a very small well turns its edges over; the field then shrinks to a point, so
  // ResizeTo() never gets a negative size.
  if (!field.IsValid()) field = BRect(field.left, field.top, field.left, field.top);
  fInput->MoveTo(field.LeftTop());
  fInput->ResizeTo(field.Width(), field.Height());
}

void BTextControl::Draw(BRect) {
  BRect well = WellFrame();
  bool enabled = IsEnabled();
  if (fDivider > 0) {
    BFont font;
    GetFont(&font);
    PushState();
    SetHighColor(interface_private::LabelColor(enabled));
    // Centred on the well, not on the bounds, so that the label stays level with the field when
    // the well is cut short.
    float baseline = interface_private::CentredBaseline(font, well.InsetByCopy(2, 2));
    DrawString(Label(), BPoint(Bounds().left, baseline));
    PopState();
  }
  interface_private::DrawWell(this, well, enabled);
  bool focused = fInput->IsFocus() && Window() != NULL && Window()->IsActive();
  if (focused) interface_private::DrawFocusOutline(this, well);
  // The ring between the well's edge and the field takes the field's colour.
  PushState();
  SetHighColor(fInput->ViewColor());
  // This ring and the one-unit edge make up kWellBorder; a larger border would leave units that
  // nothing here paints.
  StrokeRect(well.InsetByCopy(1, 1));
  PopState();
}

void BTextControl::MouseDown(BPoint) {
  if (IsEnabled()) fInput->MakeFocus(true);
}

void BTextControl::FrameResized(float, float) {
  LayOutField();
  Invalidate();
}

void BTextControl::AttachedToWindow() {
  BControl::AttachedToWindow();
  // The well's height depends on the view's font, which may have been set since the constructor
  // laid out the field.
  LayOutField();
}

bool BTextControl::TakePastedText(const char *) {
  return false;
}
