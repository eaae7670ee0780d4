// BMenuItem: one entry of a menu, which sends its message when the user
// picks it, or opens its submenu.
//
// An item belongs to at most one menu, which owns it. An item that holds a
// submenu owns that menu. The label of a submenu's item is the submenu's
// name, or, when the submenu takes its label from its marked item, that
// item's label. Marking an item of a radio-mode menu unmarks the others.
//
// Invoke() sends a copy of the message with "when", "source" (this item,
// as a BInvoker) and an int32 "index" (the item's place in its menu) to the
// target: the handler given to SetTarget(), or else the window the menu is
// shown in. Used with that window locked.
#ifndef PLATFORM_INTERFACE_MENU_ITEM_H
#define PLATFORM_INTERFACE_MENU_ITEM_H

#include <string>

#include "platform/app/Invoker.h"

class BMenu;

class BMenuItem : public BInvoker {
 public:
  // The label is copied; the message is owned (may be NULL). The shortcut is
  // shown beside the label.
  BMenuItem(const char *label, BMessage *message, char shortcut = 0, uint32 modifiers = 0);
  // An item that opens `submenu` (owned).
  BMenuItem(BMenu *submenu, BMessage *message = NULL);
  ~BMenuItem() override;

  virtual void SetLabel(const char *label);
  const char *Label() const;
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const;
  virtual void SetMarked(bool marked);
  bool IsMarked() const { return fMarked; }
  virtual void SetShortcut(char shortcut, uint32 modifiers);
  char Shortcut(uint32 *modifiers = NULL) const;
  // Text shown where the shortcut goes, for a key the window handles by
  // other means than menu shortcuts ("Ctrl+F"); it is never looked up.
  // Empty, the default, shows Shortcut() as menus write it.
  void SetShortcutLabel(const char *text);
  const char *ShortcutLabel() const { return fShortcutLabel.c_str(); }

  BMenu *Submenu() const { return fSubmenu; }
  // The menu this item is in, or NULL.
  BMenu *Menu() const { return fMenu; }

  status_t Invoke(BMessage *message = NULL) override;
  status_t SetTarget(const BHandler *handler, const BLooper *looper = NULL) override;

  virtual bool IsSeparator() const { return false; }

 private:
  friend class BMenu;  // sets fMenu when the item is added or removed

  // Redraws whatever shows this item.
  void Changed();

  std::string fLabel;
  BMenu *fSubmenu = NULL;  // owned
  BMenu *fMenu = NULL;     // the menu that owns this item
  bool fEnabled = true;
  bool fMarked = false;
  char fShortcut = 0;
  uint32 fModifiers = 0;
  std::string fShortcutLabel;
  bool fTargetIsWindow = false;  // the target was chosen at invocation
};

#endif  // PLATFORM_INTERFACE_MENU_ITEM_H
