// The table of a window's keyboard shortcuts (BWindow::AddShortcut): a key
// with modifiers stands for a message to a handler.
//
// Matching: letters match in either case; the modifiers that count are
// Shift, Command (Alt), Control and Option, Caps Lock never. Shift counts
// only for letters and for shortcuts that name it, because on most
// keyboards Shift is what types a character such as '+'. A shortcut whose
// modifiers name neither Command nor Control stands for Command plus them,
// as in the kits.
//
// Ownership: the table owns the messages; the targets are observed and
// must be forgotten (ForgetTarget) before they are deleted.
#ifndef PLATFORM_INTERFACE_WINDOW_SHORTCUTS_H
#define PLATFORM_INTERFACE_WINDOW_SHORTCUTS_H

#include <memory>
#include <vector>

#include "platform/app/Message.h"
#include "platform/kernel/SupportDefs.h"

class BHandler;

namespace interface_private {

class WindowShortcuts {
 public:
  struct Shortcut {
    uint32 key;        // lowered when a letter
    uint32 modifiers;  // Command or Control always among them
    std::unique_ptr<BMessage> message;
    BHandler *target;  // NULL: the window
  };

  // Replaces a shortcut for the same key and modifiers. Takes `message`.
  void Add(uint32 key, uint32 modifiers, BMessage *message, BHandler *target);
  void Remove(uint32 key, uint32 modifiers);
  bool Has(uint32 key, uint32 modifiers) const;
  // The shortcut a key typed with `typedModifiers` stands for, or NULL.
  const Shortcut *Match(uint32 key, uint32 typedModifiers) const;
  // Drops the shortcuts that send to `target`.
  void ForgetTarget(const BHandler *target);

 private:
  Shortcut *Find(uint32 key, uint32 modifiers);
  std::vector<Shortcut> fShortcuts;
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_WINDOW_SHORTCUTS_H
