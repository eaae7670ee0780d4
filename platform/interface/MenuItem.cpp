// BMenuItem: label, marks, shortcut and invocation.

#include "platform/interface/MenuItem.h"

#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/Window.h"

// Stores what a menu shows for one entry and turns a pick into a message. The setters save a value
// and call Changed(), which tells the owning menu when there is one. That fMenu link also feeds
// the enabled state, radio marking, the index sent and the fallback target, so each use of it
// first allows for an item that is in no menu.
BMenuItem::BMenuItem(const char *label, BMessage *message, char shortcut, uint32 modifiers)
    : BInvoker(message, NULL),
      fLabel(label != NULL ? label : ""),
      fShortcut(shortcut),
      fModifiers(modifiers) {}

BMenuItem::BMenuItem(BMenu *submenu, BMessage *message)
    : BInvoker(message, NULL), fSubmenu(submenu) {
  if (submenu != NULL) {
    fLabel = submenu->Name();
    submenu->fSuperitem = this;
  }
}

BMenuItem::~BMenuItem() {
  // Leaves the menu first, so that it does not keep a pointer to a dead item.
  if (fMenu != NULL) fMenu->RemoveItem(this);
  delete fSubmenu;
}

void BMenuItem::SetLabel(const char *label) {
  fLabel = label != NULL ? label : "";
  Changed();
}

const char *BMenuItem::Label() const {
  if (fSubmenu != NULL && fSubmenu->IsLabelFromMarked()) {
    // With no marked item, the item's own fLabel is shown instead.
    if (BMenuItem *marked = fSubmenu->FindMarked()) return marked->Label();
  }
  return fLabel.c_str();
}

void BMenuItem::SetEnabled(bool enabled) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  Changed();
}

bool BMenuItem::IsEnabled() const {
  return fEnabled && (fMenu == NULL || fMenu->IsEnabled());
}

void BMenuItem::SetMarked(bool marked) {
  // Runs before the equality test, so marking an already marked item still clears the others.
  if (marked && fMenu != NULL && fMenu->IsRadioMode()) fMenu->UnmarkAllBut(this);
  if (marked == fMarked) return;
  fMarked = marked;
  Changed();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers) {
  fShortcut = shortcut;
  fModifiers = modifiers;
  Changed();
}

void BMenuItem::SetShortcutLabel(const char *text) {
  fShortcutLabel = text != NULL ? text : "";
  Changed();
}

char BMenuItem::Shortcut(uint32 *modifiers) const {
  if (modifiers != NULL) *modifiers = fModifiers;
  return fShortcut;
}

status_t BMenuItem::SetTarget(const BHandler *handler, const BLooper *looper) {
  fTargetIsWindow = false;
  return BInvoker::SetTarget(handler, looper);
}

status_t BMenuItem::Invoke(BMessage *message) {
  if (!IsEnabled()) return B_NOT_ALLOWED;
  const BMessage *original = message != NULL ? message : Message();
  if (original == NULL) return B_BAD_VALUE;
  // A target chosen here is looked up again at each call, since the item may have moved to another
  // window; one given to SetTarget() stays.
  if (Target() == NULL || fTargetIsWindow) {
    BWindow *window = fMenu != NULL ? fMenu->TopMenu()->Window() : NULL;
    BInvoker::SetTarget(window);
    fTargetIsWindow = true;
  }
  BMessage copy(*original);
  // Removing any "index" the caller supplied leaves the receiver exactly one value to find.
  copy.RemoveName("index");
  copy.AddInt32("index", fMenu != NULL ? fMenu->IndexOf(this) : -1);
  return BInvoker::Invoke(&copy);
}

void BMenuItem::Changed() {
  if (fMenu != NULL) fMenu->ItemsChanged();
}
