// The drawing and input helpers shared by the controls, so that every
// control is drawn in one look: a light grey panel, bevelled faces lit from
// the top left, white text wells, and keyboard focus shown as a blue
// outline.
//
// Every function draws into a view that belongs to a locked window (or does
// nothing for a view without one, as the view's own drawing calls do).
#ifndef PLATFORM_INTERFACE_CONTROL_LOOK_H
#define PLATFORM_INTERFACE_CONTROL_LOOK_H

#include <string>

#include "platform/interface/View.h"

namespace interface_private {

enum class ArrowDirection { kLeft, kRight, kUp, kDown };

// The height of one line of the font, a whole number of units.
float LineHeight(const BFont &font);
// The baseline that centres a line of `font` vertically in `frame`.
float CentredBaseline(const BFont &font, BRect frame);

// A raised face (pressed: sunken), its outline included, filling `frame`.
void DrawBevel(BView *view, BRect frame, rgb_color base, bool pressed, bool enabled);
// A sunken white well for text and marks; grey when disabled.
void DrawWell(BView *view, BRect frame, bool enabled);
// The keyboard focus outline, one unit wide, along the edge of `frame`.
void DrawFocusOutline(BView *view, BRect frame);
// A filled triangle pointing `direction`, centred in `frame`.
void DrawArrow(BView *view, BRect frame, ArrowDirection direction, bool enabled);
// A check mark fitting `frame`.
void DrawCheckMark(BView *view, BRect frame, rgb_color color);
// The label beside a check box's box or a radio button's circle: drawn from
// `x` on the baseline that centres it in `bounds`, with the focus outline
// around it when `focused`.
void DrawMarkLabel(BView *view, const BFont &font, const char *label, float x, BRect bounds,
                   bool enabled, bool focused);

// The colours of text on a control, enabled or not.
rgb_color LabelColor(bool enabled);
// The panel colour a new control starts with.
rgb_color PanelColor();

// Modifier keys and click count of the input message being handled by the
// view's window (0 / 1 outside one).
uint32 CurrentModifiers(const BView *view);
// The mouse buttons the mouse message being handled reports (0 outside one).
uint32 CurrentButtons(const BView *view);
int32 CurrentClicks(const BView *view);

// The text the display's clipboard holds ("" when none), and a way to
// replace it. False when the clipboard holds a text that cannot be read
// whole (see display::Display::ReadClipboardText()).
bool ReadClipboardText(std::string *text);
void SetClipboardText(const std::string &text);
// The same for the primary selection: the text last selected on the
// screen, which a middle click pastes.
bool ReadPrimaryText(std::string *text);
void SetPrimaryText(const std::string &text);
// Tells the user that their input was refused: the display's alert sound.
void Beep();

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_CONTROL_LOOK_H
