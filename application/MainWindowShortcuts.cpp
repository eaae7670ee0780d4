/*
 * Registers the window's shortcuts from two tables, each row pairing a key with the message code
 * it sends. The first table also names a target, which is looked up when the row is registered, so
 * the tree view must already exist for its rows to take effect. The second table serves the file
 * commands and names no target.
 */
#include "application/MainWindowShortcuts.h"

#include <new>

#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"
#include "platform/app/Application.h"

namespace {

// Ctrl+Q and Ctrl+W send the same code, B_QUIT_REQUESTED; only the target decides whether the
// application or the window is asked to quit.
enum class ShortcutTarget { kApplication, kWindow, kTreeView };

}  // namespace

bool AddMainWindowShortcuts(AVLTestWindow *WindowPntr) {
  const struct {
    uint32 key;
    uint32 modifiers;  // besides Control
    uint32 code;
    ShortcutTarget target;
  } kShortcuts[] = {
      {'q', 0, B_QUIT_REQUESTED, ShortcutTarget::kApplication},
      {'w', 0, B_QUIT_REQUESTED, ShortcutTarget::kWindow},
      {'f', 0, MSG_FIND, ShortcutTarget::kTreeView},
      {'f', B_SHIFT_KEY, MSG_FIND_PAIR, ShortcutTarget::kTreeView},
      {'l', 0, MSG_FOLLOW_CHANGES, ShortcutTarget::kTreeView},
      {'b', 0, MSG_SHOW_BALANCE, ShortcutTarget::kTreeView},
      {'j', 0, MSG_SHOW_STEPS, ShortcutTarget::kTreeView},
      {'+', 0, MSG_ZOOM_IN, ShortcutTarget::kTreeView},
      {'=', 0, MSG_ZOOM_IN, ShortcutTarget::kTreeView},
      {'-', 0, MSG_ZOOM_OUT, ShortcutTarget::kTreeView},
      {'0', 0, MSG_ZOOM_ACTUAL, ShortcutTarget::kTreeView},
      {'t', 0, MSG_TIDY_LAYOUT, ShortcutTarget::kTreeView},
      {'m', 0, MSG_OVERVIEW, ShortcutTarget::kTreeView},
  };
  for (const auto &Shortcut : kShortcuts) {
    BHandler *TargetPntr = NULL;  // the window
    if (Shortcut.target == ShortcutTarget::kApplication) {
      if (be_app == NULL) continue;
      TargetPntr = be_app;
    } else if (Shortcut.target == ShortcutTarget::kTreeView) {
      if (WindowPntr->m_AVLTreeViewPntr == NULL) continue;
      TargetPntr = WindowPntr->m_AVLTreeViewPntr;
    }
    // AddShortcut() takes ownership of the message, so each row needs its own, even '+' and '=',
    // which send the same code.
    BMessage *MessagePntr = new (std::nothrow) BMessage(Shortcut.code);
    if (MessagePntr == NULL) return false;
    // Control is added here, so the row {'f', B_SHIFT_KEY} becomes Ctrl+Shift+F.
    WindowPntr->AddShortcut(Shortcut.key, B_CONTROL_KEY | Shortcut.modifiers, MessagePntr,
                            TargetPntr);
  }
  // The file commands, for the window itself (PairsCommands.h).
  const struct {
    uint32 key;
    // Unlike in the first table, this is the complete set and is passed on unchanged, so each row
    // must name B_CONTROL_KEY itself.
    uint32 modifiers;
    uint32 code;
  } kFileShortcuts[] = {
      {'s', B_CONTROL_KEY, MSG_SAVE_PAIRS},
      {'s', B_CONTROL_KEY | B_SHIFT_KEY, MSG_SAVE_PAIRS_AS},
      {'o', B_CONTROL_KEY, MSG_OPEN_PAIRS},
      {'e', B_CONTROL_KEY, MSG_EXPORT_PICTURE},
  };
  for (const auto &Shortcut : kFileShortcuts) {
    BMessage *MessagePntr = new (std::nothrow) BMessage(Shortcut.code);
    if (MessagePntr == NULL) return false;
    WindowPntr->AddShortcut(Shortcut.key, Shortcut.modifiers, MessagePntr, NULL);
  }
  return true;
}
