// Constants of the interface kit: resizing modes, view and window flags,
// window types, key bytes, modifiers, mouse buttons and small enums.
#ifndef PLATFORM_INTERFACE_INTERFACE_DEFS_H
#define PLATFORM_INTERFACE_INTERFACE_DEFS_H

#include "platform/display/Display.h"
#include "platform/kernel/KernelKit.h"
#include "platform/support/GraphicsDefs.h"

// Resizing modes. Each edge of a view has a rule, in its own 4-bit field:
// left edge bits 12-15, top 8-11, right 4-7, bottom 0-3. A rule keeps the
// edge's distance to the parent's near edge (left/top), to its far edge
// (right/bottom), or its relative place to the parent's centre. Combine one
// horizontal and one vertical mode with |; a missing half means left / top.
enum : uint32 {
  B_FOLLOW_NONE = 0,
  B_FOLLOW_LEFT = 0x1010,
  B_FOLLOW_RIGHT = 0x2020,
  B_FOLLOW_LEFT_RIGHT = 0x1020,
  B_FOLLOW_H_CENTER = 0x3030,
  B_FOLLOW_TOP = 0x0101,
  B_FOLLOW_BOTTOM = 0x0202,
  B_FOLLOW_TOP_BOTTOM = 0x0102,
  B_FOLLOW_V_CENTER = 0x0303,
  B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
  B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags. They live in the top bits, clear of the resizing mode.
enum : uint32 {
  B_FULL_UPDATE_ON_RESIZE = 0x80000000u,  // the whole view is redrawn when it is resized
  B_WILL_DRAW = 0x20000000u,              // Draw() is called
  B_PULSE_NEEDED = 0x10000000u,           // Pulse() is called at the window's pulse rate
  B_NAVIGABLE_JUMP = 0x08000000u,
  B_FRAME_EVENTS = 0x04000000u,  // FrameResized() and FrameMoved() are called
  B_NAVIGABLE = 0x02000000u,     // Tab and Shift+Tab stop at the view
};

// Window types.
enum window_type {
  B_UNTYPED_WINDOW = 0,
  B_TITLED_WINDOW = 1,
  B_MODAL_WINDOW = 3,
  B_DOCUMENT_WINDOW = 11,
  B_BORDERED_WINDOW = 20,
  B_FLOATING_WINDOW = 21,
};

// Window flags.
enum : uint32 {
  B_NOT_MOVABLE = 0x00000001,
  B_NOT_RESIZABLE = 0x00000002,
  B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
  B_NOT_CLOSABLE = 0x00000020,
  B_NOT_ZOOMABLE = 0x00000040,
  B_AVOID_FRONT = 0x00000080,
  B_NOT_H_RESIZABLE = 0x00000200,
  B_NOT_V_RESIZABLE = 0x00000400,
  B_AVOID_FOCUS = 0x00002000,
  B_NOT_MINIMIZABLE = 0x00004000,
  B_ASYNCHRONOUS_CONTROLS = 0x00080000,
  B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

// Workspaces (a single workspace is all there is).
enum : uint32 {
  B_CURRENT_WORKSPACE = 0,
  B_ALL_WORKSPACES = 0xffffffffu,
};

// The bytes KeyDown() reports for keys that type no character.
enum : uint8 {
  B_BACKSPACE = display::kKeyBackspace,
  B_RETURN = display::kKeyEnter,
  B_ENTER = display::kKeyEnter,
  B_SPACE = display::kKeySpace,
  B_TAB = display::kKeyTab,
  B_ESCAPE = display::kKeyEscape,
  B_LEFT_ARROW = display::kKeyLeft,
  B_RIGHT_ARROW = display::kKeyRight,
  B_UP_ARROW = display::kKeyUp,
  B_DOWN_ARROW = display::kKeyDown,
  B_INSERT = display::kKeyInsert,
  B_DELETE = display::kKeyDelete,
  B_HOME = display::kKeyHome,
  B_END = display::kKeyEnd,
  B_PAGE_UP = display::kKeyPageUp,
  B_PAGE_DOWN = display::kKeyPageDown,
  B_FUNCTION_KEY = display::kKeyFunction,
  // The Menu key of PC keyboards (BeOS keyboards had none): asks the focus
  // view for its context menu.
  B_CONTEXT_MENU_KEY = display::kKeyMenu,
};

// Modifier keys, as in the "modifiers" field of input messages.
enum : uint32 {
  B_SHIFT_KEY = display::kModShift,
  B_COMMAND_KEY = display::kModCommand,
  B_CONTROL_KEY = display::kModControl,
  B_CAPS_LOCK = display::kModCapsLock,
  B_OPTION_KEY = display::kModOption,
};

// Mouse buttons, as in the "buttons" field of mouse messages.
enum : uint32 {
  B_PRIMARY_MOUSE_BUTTON = display::kButtonPrimary,
  B_SECONDARY_MOUSE_BUTTON = display::kButtonSecondary,
  B_TERTIARY_MOUSE_BUTTON = display::kButtonTertiary,
};

// Where the pointer is relative to a view, for MouseMoved().
enum {
  B_ENTERED_VIEW = 0,
  B_INSIDE_VIEW = 1,
  B_EXITED_VIEW = 2,
  B_OUTSIDE_VIEW = 3,
};

// SetMouseEventMask(): while a button is held, every mouse message goes to
// the view that asked, wherever the pointer is.
enum : uint32 {
  B_POINTER_EVENTS = 0x00000001,
  B_KEYBOARD_EVENTS = 0x00000002,
};

enum orientation { B_HORIZONTAL, B_VERTICAL };

enum border_style { B_PLAIN_BORDER, B_FANCY_BORDER, B_NO_BORDER };

enum alignment { B_ALIGN_LEFT, B_ALIGN_RIGHT, B_ALIGN_CENTER };

// Colours of the standard look.
enum color_which {
  B_PANEL_BACKGROUND_COLOR = 1,
  B_MENU_BACKGROUND_COLOR = 2,
  B_CONTROL_TEXT_COLOR = 3,
  B_KEYBOARD_NAVIGATION_COLOR = 4,
  B_DOCUMENT_BACKGROUND_COLOR = 5,
  B_CONTROL_BORDER_COLOR = 6,
  B_MENU_SELECTION_BACKGROUND_COLOR = 7,
};

// The colour of a part of the standard look; the panel is (216, 216, 216).
rgb_color ui_color(color_which which);
// The colour scaled towards black (tint above 1) or white (tint below 1);
// B_DARKEN_1_TINT and friends are the usual steps.
rgb_color tint_color(rgb_color color, float tint);

constexpr float B_LIGHTEN_MAX_TINT = 0.0f;
constexpr float B_LIGHTEN_2_TINT = 0.385f;
constexpr float B_LIGHTEN_1_TINT = 0.590f;
constexpr float B_NO_TINT = 1.0f;
constexpr float B_DARKEN_1_TINT = 1.147f;
constexpr float B_DARKEN_2_TINT = 1.295f;
constexpr float B_DARKEN_3_TINT = 1.407f;
constexpr float B_DARKEN_4_TINT = 1.555f;
constexpr float B_DARKEN_MAX_TINT = 2.0f;

#endif  // PLATFORM_INTERFACE_INTERFACE_DEFS_H
