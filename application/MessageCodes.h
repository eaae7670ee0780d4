// The command codes the main window's controls send, and the name of the
// field that carries a type code in the type menus' messages.
#ifndef APPLICATION_MESSAGE_CODES_H
#define APPLICATION_MESSAGE_CODES_H

#include "platform/kernel/KernelKit.h"

// Four characters each, the first in the most significant byte.
typedef enum MessageCodesEnum : uint32 {
  MSG_KEY_TYPE = PLATFORM_FOUR_CHAR('K', 'e', 'y', 'T'),    // a key type menu item
  MSG_VALUE_TYPE = PLATFORM_FOUR_CHAR('V', 'a', 'l', 'T'),  // a value type menu item
  MSG_ADD = PLATFORM_FOUR_CHAR('A', 'd', 'd', ' '),         // "Add"
  MSG_DELETE = PLATFORM_FOUR_CHAR('D', 'e', 'l', 'e'),      // "Delete"
  MSG_ADD_LOTS = PLATFORM_FOUR_CHAR('A', 'l', 'o', 't'),    // "Add Lots", to the application
  MSG_TEST_SPEED = PLATFORM_FOUR_CHAR('S', 'p', 'e', 'd'),  // "Test Speed"
  MSG_TEST_FUNCTIONALITY = PLATFORM_FOUR_CHAR('T', 'e', 's', 't'),  // "Functionality"
} MessageCodes;

// The tree view's own commands, beside the seven above: sent by the main
// window's keyboard shortcuts (and menus) to the tree view.
typedef enum TreeViewCommandCodesEnum : uint32 {
  MSG_FOLLOW_CHANGES = PLATFORM_FOUR_CHAR('F', 'o', 'l', 'w'),  // toggles Follow Changes
  MSG_ZOOM_IN = PLATFORM_FOUR_CHAR('Z', 'm', 'I', 'n'),         // Ctrl+plus, Ctrl+=
  MSG_ZOOM_OUT = PLATFORM_FOUR_CHAR('Z', 'm', 'O', 't'),        // Ctrl+minus
  MSG_ZOOM_ACTUAL = PLATFORM_FOUR_CHAR('Z', 'm', '1', 'x'),     // Ctrl+0: actual size
  MSG_ZOOM_FIT = PLATFORM_FOUR_CHAR('Z', 'F', 'i', 't'),        // the context menu's "Zoom to Fit"
  MSG_TIDY_LAYOUT = PLATFORM_FOUR_CHAR('T', 'i', 'd', 'y'),     // Ctrl+T: toggles Tidy Layout
  MSG_OVERVIEW = PLATFORM_FOUR_CHAR('O', 'v', 'r', 'v'),        // Ctrl+M: toggles the overview
  // "Use This Pair": the box at the point "where" of the layout "layout"
  MSG_USE_PAIR = PLATFORM_FOUR_CHAR('U', 's', 'e', 'P'),
  MSG_FIND = PLATFORM_FOUR_CHAR('F', 'i', 'n', 'd'),           // Ctrl+F: the key field's key
  MSG_FIND_PAIR = PLATFORM_FOUR_CHAR('F', 'n', 'd', 'P'),      // Ctrl+Shift+F: key and value
  MSG_FIND_NEXT = PLATFORM_FOUR_CHAR('F', 'n', 'd', 'N'),      // F3
  MSG_FIND_PREVIOUS = PLATFORM_FOUR_CHAR('F', 'n', 'd', 'B'),  // Shift+F3
  MSG_FIND_CLEAR = PLATFORM_FOUR_CHAR('F', 'n', 'd', 'C'),     // Escape
  MSG_SHOW_BALANCE = PLATFORM_FOUR_CHAR('B', 'a', 'l', 'n'),   // Ctrl+B: toggles Show Balance
  MSG_SHOW_STEPS = PLATFORM_FOUR_CHAR('S', 't', 'p', 's'),     // Ctrl+J: toggles Show Steps
  MSG_STEPS_PLAY = PLATFORM_FOUR_CHAR('S', 't', 'P', 'l'),     // Space: play or pause
  MSG_STEPS_FORWARD = PLATFORM_FOUR_CHAR('S', 't', 'F', 'w'),  // period: a step forward
  MSG_STEPS_BACK = PLATFORM_FOUR_CHAR('S', 't', 'B', 'k'),     // comma: a step back
  MSG_STEPS_FASTER = PLATFORM_FOUR_CHAR('S', 't', 'F', 's'),   // ]: twice the speed
  MSG_STEPS_SLOWER = PLATFORM_FOUR_CHAR('S', 't', 'S', 'l'),   // [: half the speed
  MSG_STEPS_TICK = PLATFORM_FOUR_CHAR('S', 't', 'T', 'k'),     // the player's own clock
} TreeViewCommandCodes;

// The window's commands on lists and files of pairs and on the picture,
// sent by the tree view's context menu and the window's shortcuts.
typedef enum PairsCommandCodesEnum : uint32 {
  // A pasted list of pairs, one a line, in its "text" string field.
  MSG_ADD_PAIRS_FROM_TEXT = PLATFORM_FOUR_CHAR('P', 'L', 's', 't'),
  MSG_ADD_PAIRS_FROM_CLIPBOARD = PLATFORM_FOUR_CHAR('P', 'C', 'l', 'p'),  // the menu's item
  MSG_SAVE_PAIRS = PLATFORM_FOUR_CHAR('S', 'a', 'v', 'e'),                // Ctrl+S
  MSG_SAVE_PAIRS_AS = PLATFORM_FOUR_CHAR('S', 'v', 'A', 's'),             // Ctrl+Shift+S
  MSG_OPEN_PAIRS = PLATFORM_FOUR_CHAR('O', 'p', 'e', 'n'),                // Ctrl+O
  // Opens the pairs file named by its "path" string field (Main FILE).
  MSG_OPEN_PAIRS_FILE = PLATFORM_FOUR_CHAR('O', 'p', 'n', 'F'),
  MSG_EXPORT_PICTURE = PLATFORM_FOUR_CHAR('E', 'x', 'p', 'o'),  // Ctrl+E
} PairsCommandCodes;

// The int32 field of MSG_KEY_TYPE and MSG_VALUE_TYPE holding the chosen type.
extern const char *const TypeCodeMsgIDString;

#endif  // APPLICATION_MESSAGE_CODES_H
