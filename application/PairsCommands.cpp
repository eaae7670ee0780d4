#include "application/PairsCommands.h"

#include <string>

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/DisplayErrorMessage.h"
#include "application/MessageCodes.h"
#include "application/PairList.h"
#include "platform/display/Display.h"

namespace {

// Adds the list, brings the picture up to date and only then tells the
// user: the alert lets the window draw.
void AddPairsFromText(AVLTestWindow *WindowPntr, const std::string &Text) {
  const PairListResult Result = AddPairList(g_TheTree, Text);
  WindowPntr->TreeHasChanged();
  DisplayErrorMessage(PairListReport(Result).c_str(), 0, NULL);
}

std::string ClipboardText() {
  display::Display *DisplayPntr = display::Display::Current();
  return DisplayPntr != NULL ? DisplayPntr->ClipboardText() : std::string();
}

}  // namespace

bool HandlePairsCommand(AVLTestWindow *WindowPntr, BMessage *MessagePntr) {
  switch (MessagePntr->what) {
    case MSG_ADD_PAIRS_FROM_TEXT: {
      const char *TextPntr = NULL;
      if (MessagePntr->FindString("text", &TextPntr) == B_OK)
        AddPairsFromText(WindowPntr, TextPntr);
      return true;
    }
    case MSG_ADD_PAIRS_FROM_CLIPBOARD:
      AddPairsFromText(WindowPntr, ClipboardText());
      return true;
    default:
      return false;
  }
}
