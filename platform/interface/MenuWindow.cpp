// The pop-up menu's window.

#include "platform/interface/MenuWindow.h"

#include <string>

#include "platform/app/AppDefs.h"

namespace interface_private {

namespace {

// Hosts one MenuListView and relays between it and the owner. Keys and activation are posted out
// to fOwner through fOwnerLooper, while kMenuHighlight comes in and moves the list's highlight;
// everything else goes to BWindow.
std::string ListTitle(int32 level) {
  return level == 0 ? "_menu_" : "_menu_" + std::to_string(level);
}

}  // namespace

MenuWindow::MenuWindow(BRect frame, std::vector<MenuEntry> entries, int32 highlight, int32 level,
                       int32 serial, BLooper *ownerLooper, BHandler *owner)
    : BWindow(frame, ListTitle(level).c_str(), B_BORDERED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_AVOID_FOCUS),
      fOwnerLooper(ownerLooper),
      fOwner(owner) {
  fList =
      new MenuListView(Bounds(), std::move(entries), highlight, level, serial, ownerLooper, owner);
  AddChild(fList);
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::WindowActivated(bool active) {
  if (!active) return;
  BMessage message(kMenuTookFocus);
  fOwnerLooper->PostMessage(&message, fOwner);
}

void MenuWindow::DispatchMessage(BMessage *message, BHandler *target) {
  // Caught before normal dispatch, so no view in this window handles the key. The copy keeps all
  // the fields and changes only the code.
  if (message->what == B_KEY_DOWN) {
    BMessage key(*message);
    key.what = kMenuKey;
    fOwnerLooper->PostMessage(&key, fOwner);
    return;
  }
  BWindow::DispatchMessage(message, target);
}

void MenuWindow::MessageReceived(BMessage *message) {
  if (message->what == kMenuHighlight) {
    // A message without "index" leaves -1, which clears the highlight.
    int32 index = -1;
    message->FindInt32("index", &index);
    fList->SetHighlight(index);
    return;
  }
  BWindow::MessageReceived(message);
}

}  // namespace interface_private
