/*
 * Stores shortcuts in one normal form, letters lowered and Command or Control present, so that
 * lookups are plain comparisons. Add, Remove and Has normalise their arguments the same way
 * through Find(), while Match() takes what was really typed and applies looser Shift rules.
 */
#include "platform/interface/WindowShortcuts.h"

#include <algorithm>

#include "platform/interface/InterfaceDefs.h"

namespace interface_private {

namespace {

constexpr uint32 kCountedModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

bool IsLetter(uint32 key) {
  return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

uint32 Lowered(uint32 key) {
  return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

// A shortcut's own modifiers as they are compared.
uint32 ShortcutModifiers(uint32 modifiers) {
  modifiers &= kCountedModifiers;
  // For example, 'S' with Shift alone is stored as 's' with Shift and Command.
  if (!(modifiers & (B_COMMAND_KEY | B_CONTROL_KEY))) modifiers |= B_COMMAND_KEY;
  return modifiers;
}

}  // namespace

WindowShortcuts::Shortcut *WindowShortcuts::Find(uint32 key, uint32 modifiers) {
  key = Lowered(key);
  modifiers = ShortcutModifiers(modifiers);
  for (Shortcut &shortcut : fShortcuts) {
    if (shortcut.key == key && shortcut.modifiers == modifiers) return &shortcut;
  }
  return NULL;
}

void WindowShortcuts::Add(uint32 key, uint32 modifiers, BMessage *message, BHandler *target) {
  // Taken over before the checks, so a message refused for key 0 is still deleted.
  std::unique_ptr<BMessage> owned(message);
  if (owned == nullptr || key == 0) return;
  if (Shortcut *existing = Find(key, modifiers)) {
    existing->message = std::move(owned);
    existing->target = target;
    return;
  }
  fShortcuts.push_back(
      Shortcut{Lowered(key), ShortcutModifiers(modifiers), std::move(owned), target});
}

void WindowShortcuts::Remove(uint32 key, uint32 modifiers) {
  Shortcut *found = Find(key, modifiers);
  if (found == NULL) return;
  // Find() points into the vector's own storage, so the difference is the index.
  fShortcuts.erase(fShortcuts.begin() + (found - fShortcuts.data()));
}

bool WindowShortcuts::Has(uint32 key, uint32 modifiers) const {
  return const_cast<WindowShortcuts *>(this)->Find(key, modifiers) != NULL;
}

const WindowShortcuts::Shortcut *WindowShortcuts::Match(uint32 key, uint32 typedModifiers) const {
  typedModifiers &= kCountedModifiers;
  // Command is not filled in here as it is for stored shortcuts, or plain typing would trigger
  // them.
  if (!(typedModifiers & (B_COMMAND_KEY | B_CONTROL_KEY))) return NULL;
  const uint32 lowered = Lowered(key);
  for (const Shortcut &shortcut : fShortcuts) {
    if (shortcut.key != lowered) continue;
    uint32 typed = typedModifiers;
    // Command+Shift and '+' thus matches a '+' shortcut stored with Command alone, but
    // Command+Shift+S does not match Command+S. If '+' is stored both with and without Shift, the
    // one added first wins.
    if (!IsLetter(lowered) && !(shortcut.modifiers & B_SHIFT_KEY)) typed &= ~B_SHIFT_KEY;
    if (typed == shortcut.modifiers) return &shortcut;
  }
  return NULL;
}

void WindowShortcuts::ForgetTarget(const BHandler *target) {
  fShortcuts.erase(
      std::remove_if(fShortcuts.begin(), fShortcuts.end(),
                     [target](const Shortcut &shortcut) { return shortcut.target == target; }),
      fShortcuts.end());
}

}  // namespace interface_private
