/*
 * Codes of the messages the application and interface kits send, and the
 * thread priorities a looper can be given. Each code is four characters,
 * the first in the most significant byte.
 */
#ifndef PLATFORM_APP_APP_DEFS_H
#define PLATFORM_APP_APP_DEFS_H

#include "platform/kernel/TypeConstants.h"

enum {
  // Application and looper life cycle.
  B_QUIT_REQUESTED = PLATFORM_FOUR_CHAR('_', 'Q', 'R', 'Q'),
  B_READY_TO_RUN = PLATFORM_FOUR_CHAR('_', 'R', 'T', 'R'),
  B_PULSE = PLATFORM_FOUR_CHAR('_', 'P', 'U', 'L'),
  B_ABOUT_REQUESTED = PLATFORM_FOUR_CHAR('_', 'A', 'B', 'R'),
  B_APP_ACTIVATED = PLATFORM_FOUR_CHAR('_', 'A', 'A', 'C'),

  // Input.
  B_MOUSE_DOWN = PLATFORM_FOUR_CHAR('_', 'M', 'D', 'N'),
  B_MOUSE_UP = PLATFORM_FOUR_CHAR('_', 'M', 'U', 'P'),
  B_MOUSE_MOVED = PLATFORM_FOUR_CHAR('_', 'M', 'M', 'V'),
  B_MOUSE_WHEEL_CHANGED = PLATFORM_FOUR_CHAR('_', 'M', 'W', 'C'),
  B_KEY_DOWN = PLATFORM_FOUR_CHAR('_', 'K', 'Y', 'D'),
  B_KEY_UP = PLATFORM_FOUR_CHAR('_', 'K', 'Y', 'U'),
  B_MODIFIERS_CHANGED = PLATFORM_FOUR_CHAR('_', 'M', 'C', 'H'),

  // Windows and views.
  B_WINDOW_ACTIVATED = PLATFORM_FOUR_CHAR('_', 'A', 'C', 'T'),
  B_WINDOW_RESIZED = PLATFORM_FOUR_CHAR('_', 'W', 'R', 'S'),
  B_WINDOW_MOVED = PLATFORM_FOUR_CHAR('_', 'W', 'M', 'V'),
  B_VIEW_RESIZED = PLATFORM_FOUR_CHAR('_', 'V', 'R', 'S'),
  B_VIEW_MOVED = PLATFORM_FOUR_CHAR('_', 'V', 'M', 'V'),
  B_MINIMIZE = PLATFORM_FOUR_CHAR('_', 'W', 'M', 'Z'),
  B_ZOOM = PLATFORM_FOUR_CHAR('_', 'W', 'Z', 'M'),
  B_SCREEN_CHANGED = PLATFORM_FOUR_CHAR('_', 'S', 'C', 'H'),
  B_WORKSPACE_ACTIVATED = PLATFORM_FOUR_CHAR('_', 'W', 'A', 'C'),

  // Controls and editing.
  B_CONTROL_INVOKED = PLATFORM_FOUR_CHAR('C', 'I', 'V', 'K'),
  B_CONTROL_MODIFIED = PLATFORM_FOUR_CHAR('C', 'M', 'O', 'D'),
  B_CUT = PLATFORM_FOUR_CHAR('C', 'C', 'U', 'T'),
  B_COPY = PLATFORM_FOUR_CHAR('C', 'O', 'P', 'Y'),
  B_PASTE = PLATFORM_FOUR_CHAR('P', 'S', 'T', 'E'),
  B_SELECT_ALL = PLATFORM_FOUR_CHAR('S', 'A', 'L', 'L'),
  B_SIMPLE_DATA = PLATFORM_FOUR_CHAR('D', 'A', 'T', 'A'),

  // Answer to a message that nobody handled.
  B_MESSAGE_NOT_UNDERSTOOD = PLATFORM_FOUR_CHAR('_', 'N', 'U', 'N')
};

// Thread priorities. Every looper thread runs at the system's normal
// scheduling priority; the value is kept for the looper's callers.
enum {
  B_LOW_PRIORITY = 5,
  B_NORMAL_PRIORITY = 10,
  B_DISPLAY_PRIORITY = 15,
  B_URGENT_DISPLAY_PRIORITY = 20,
  B_REAL_TIME_DISPLAY_PRIORITY = 100,
  B_URGENT_PRIORITY = 110,
  B_REAL_TIME_PRIORITY = 120
};

// A timeout that never runs out.
#ifndef B_INFINITE_TIMEOUT
#define B_INFINITE_TIMEOUT ((bigtime_t)INT64_MAX)
#endif

#endif /* PLATFORM_APP_APP_DEFS_H */
