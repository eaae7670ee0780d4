#include "application/PairsCommands.h"

#include <string>

#include "application/AVLDupTreeRecords.h"
#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/DisplayErrorMessage.h"
#include "application/MessageCodes.h"
#include "application/PairList.h"
#include "application/PairsFile.h"
#include "application/PictureExport.h"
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

const char *const kTreeName = "The Global Tree";

// Opens the file, telling the user when it does not read.
void OpenPairsFile(AVLTestWindow *WindowPntr, const std::string &Path) {
  PairsFault Fault;
  if (!ReplaceTreeWithPairsFile(WindowPntr, Path, &Fault)) {
    DisplayErrorMessage(("Cannot open " + Path + ": " + Fault.Text()).c_str(), 0, NULL);
  }
}

}  // namespace

bool ReplaceTreeWithPairsFile(AVLTestWindow *WindowPntr, const std::string &Path,
                              PairsFault *FaultPntr) {
  AVLDupTreePointer TreePntr = ReadPairsFile(Path, kTreeName, FaultPntr);
  if (TreePntr == NULL) return false;
  AVLDupFreeTree(g_TheTree);
  g_TheTree = TreePntr;
  g_TypeForKeys = TreePntr->keyType;
  g_TypeForValues = TreePntr->valueType;
  WindowPntr->TreeHasChanged();  // before anything can let the window draw
  WindowPntr->CopyGlobalTypesToPopupMenus();
  return true;
}

bool ExportPictureOfPairsFile(AVLTestWindow *WindowPntr, const std::string &PairsPath,
                              const std::string &PicturePath, std::string *ErrorPntr) {
  if (!WindowPntr->Lock()) {
    *ErrorPntr = "the window is gone";
    return false;
  }
  PairsFault Fault;
  bool Done = ReplaceTreeWithPairsFile(WindowPntr, PairsPath, &Fault);
  if (!Done) {
    *ErrorPntr = PairsPath + ": " + Fault.Text();
  } else if (WindowPntr->m_AVLTreeViewPntr == NULL ||
             !ExportTreePicture(WindowPntr->m_AVLTreeViewPntr, PicturePath, 1, ErrorPntr)) {
    *ErrorPntr = PicturePath + ": " + *ErrorPntr;
    Done = false;
  }
  WindowPntr->Unlock();
  return Done;
}

bool HandlePairsCommand(AVLTestWindow *WindowPntr, BMessage *MessagePntr) {
  switch (MessagePntr->what) {
    case MSG_ADD_PAIRS_FROM_TEXT: {
      const char *TextPntr = NULL;
      if (MessagePntr->FindString("text", &TextPntr) == B_OK)
        AddPairsFromText(WindowPntr, TextPntr);
      return true;
    }
    case MSG_OPEN_PAIRS_FILE: {
      const char *PathPntr = NULL;
      if (MessagePntr->FindString("path", &PathPntr) == B_OK) OpenPairsFile(WindowPntr, PathPntr);
      return true;
    }
    case MSG_ADD_PAIRS_FROM_CLIPBOARD:
      AddPairsFromText(WindowPntr, ClipboardText());
      return true;
    default:
      return false;
  }
}
