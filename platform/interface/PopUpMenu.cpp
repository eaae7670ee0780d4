// BPopUpMenu: a menu with pop-up defaults.

#include "platform/interface/PopUpMenu.h"

#include <cstring>

#include "platform/interface/MenuBar.h"
#include "platform/interface/Window.h"

namespace {

constexpr const char *kContextBarName = "_context_menu_bar_";

// The hidden bar that shows `window`'s context menus; made the first time.
BMenuBar *ContextBarOf(BWindow *window) {
  // The bar is recognised by name among the window's direct children. If a child of that name is
  // no BMenuBar, the result is NULL and Go() returns false.
  for (int32 i = 0; i < window->CountChildren(); ++i) {
    BView *child = window->ChildAt(i);
    if (std::strcmp(child->Name(), kContextBarName) == 0) return dynamic_cast<BMenuBar *>(child);
  }
  auto *bar =
      new BMenuBar(BRect(0, 0, 0, 0), kContextBarName, B_FOLLOW_NONE, B_ITEMS_IN_COLUMN, false);
  bar->SetFlags(bar->Flags() & ~B_NAVIGABLE);
  // Hidden before it is added, and without a size, the bar takes no place among the window's
  // visible views.
  bar->Hide();
  window->AddChild(bar);
  return bar;
}

}  // namespace

BPopUpMenu::BPopUpMenu(const char *title, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(title, layout) {
  SetRadioMode(radioMode);
  SetLabelFromMarked(labelFromMarked);
}

BPopUpMenu::~BPopUpMenu() = default;

bool BPopUpMenu::Go(BView *owner, BPoint where) {
  BWindow *window = owner != NULL ? owner->Window() : NULL;
  if (window == NULL) return false;
  BMenuBar *bar = ContextBarOf(window);
  if (bar == NULL) return false;
  // Only the button state is used, to tell OpenContextMenu() whether a button is down during the
  // call; the list opens at `where`, not at the pointer.
  BPoint pointer;
  uint32 buttons = 0;
  owner->GetMouse(&pointer, &buttons, false);
  return bar->OpenContextMenu(this, where, buttons != 0);
}
