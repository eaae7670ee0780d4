/*
 * Carries out the window's pair and picture commands: HandlePairsCommand picks a helper by the
 * message's code, and the helpers work on g_TheTree and report through DisplayErrorMessage.
 * Opening goes through ReplaceTreeWithPairsFile, which ExportPictureOfPairsFile also uses, so the
 * tree, the two global types and the type menus change together in one place. m_PairsFilePath
 * links the commands: a successful open or save sets it, and a plain save writes to it without
 * asking.
 */
#include "application/PairsCommands.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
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
  // Runs even when no pair was added; a text with no lines, such as an empty clipboard, ends in
  // "Added 0 pairs."
  WindowPntr->TreeHasChanged();
  DisplayErrorMessage(PairListReport(Result).c_str(), 0, NULL);
}

std::string ClipboardText() {
  display::Display *DisplayPntr = display::Display::Current();
  // With no display the clipboard counts as empty.
  return DisplayPntr != NULL ? DisplayPntr->ClipboardText() : std::string();
}

const char *const kTreeName = "The Global Tree";

const std::vector<file_panel_filter> kPairsFilters = {{"Pairs files (.avlpairs)", {".avlpairs"}},
                                                      {"All files", {}}};
const std::vector<file_panel_filter> kPictureFilters = {{"PNG picture (.png)", {".png"}},
                                                        {"SVG picture (.svg)", {".svg"}},
                                                        {"PDF document (.pdf)", {".pdf"}}};

// The name part of a path.
std::string NameOf(const std::string &Path) {
  const size_t Slash = Path.rfind('/');
  // "/home/me/x.avlpairs" gives "x.avlpairs"; a path without a slash comes back whole.
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// A file panel's answer; false when it was cancelled.
bool AskForFile(file_panel_mode Mode, const char *Title,
                const std::vector<file_panel_filter> &Filters, const std::string &Name,
                std::string *PathPntr) {
  BFilePanel *PanelPntr = new (std::nothrow) BFilePanel(Mode, Title, Filters, Name.c_str());
  if (PanelPntr == NULL) {
    DisplayErrorMessage("There is not enough memory to show the file panel.", 0, NULL);
    return false;
  }
  return PanelPntr->Go(PathPntr);
}

// Opens the file, telling the user when it does not read.
void OpenPairsFile(AVLTestWindow *WindowPntr, const std::string &Path) {
  PairsFault Fault;
  // On failure the old tree and m_PairsFilePath both stay, so a later save goes where it would
  // have gone before.
  if (!ReplaceTreeWithPairsFile(WindowPntr, Path, &Fault)) {
    DisplayErrorMessage(
        ("Cannot open " + Path + ": " + Fault.Text() + ". Nothing was changed.").c_str(), 0, NULL);
    return;
  }
  WindowPntr->m_PairsFilePath = Path;
}

// A tree that is not empty is replaced only when the user says so.
bool MayReplaceTree() {
  const uint32 Count = AVLDupGetTreeCount(g_TheTree);
  if (Count == 0) return true;
  const std::string Text = "Opening a file replaces the " + std::to_string(Count) +
                           (Count == 1 ? " pair" : " pairs") + " in the window. Open a file?";
  BAlert *AlertPntr = new (std::nothrow)
      BAlert("Open Pairs", Text.c_str(), "Cancel", "Open", NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  // Go gives the index of the button pressed: 0 for Cancel, 1 for Open. An alert that cannot be
  // made counts as Cancel, so lack of memory cannot cost the user the tree.
  return AlertPntr != NULL && AlertPntr->Go() == 1;
}

void OpenPairs(AVLTestWindow *WindowPntr) {
  if (!MayReplaceTree()) return;
  std::string Path;
  if (AskForFile(file_panel_mode::kOpen, "Open Pairs", kPairsFilters, "", &Path)) {
    OpenPairsFile(WindowPntr, Path);
  }
}

void SavePairsTo(AVLTestWindow *WindowPntr, const std::string &Path) {
  std::string Error;
  if (!WritePairsFile(Path, g_TheTree, &Error)) {
    DisplayErrorMessage(
        ("Cannot save " + Path + ": " + Error + ". The file on the disk is as it was.").c_str(), 0,
        NULL);
    return;
  }
  // Set only once the file is written: after a failed Save As, a plain save still uses the earlier
  // path.
  WindowPntr->m_PairsFilePath = Path;
}

void SavePairsAs(AVLTestWindow *WindowPntr) {
  std::string Path;
  const std::string &Current = WindowPntr->m_PairsFilePath;
  // The panel is offered the current file's own name, or "tree.avlpairs" while no path is known.
  const std::string Name = Current.empty() ? "tree.avlpairs" : NameOf(Current);
  if (AskForFile(file_panel_mode::kSave, "Save Pairs", kPairsFilters, Name, &Path)) {
    SavePairsTo(WindowPntr, Path);
  }
}

// The scale to draw at: actual size, or the view's zoom when the user
// picks it; 0 when the user cancels.
float ExportScale(const AVLTreeView &View) {
  const float Zoom = View.Scale();
  // At zoom 1 both choices would draw alike, so the question is skipped.
  if (Zoom == 1) return 1;
  const std::string Text = "Export the picture at actual size or at the current zoom (" +
                           std::to_string(static_cast<int>(std::lround(Zoom * 100))) + "%)?";
  BAlert *AlertPntr =
      new (std::nothrow) BAlert("Export Picture", Text.c_str(), "Cancel", "Current Zoom",
                                "Actual Size", B_WIDTH_AS_USUAL, B_INFO_ALERT);
  const int32 Answer = AlertPntr != NULL ? AlertPntr->Go() : 0;
  // Buttons count from 0: 2 is Actual Size and gives 1; 1 is Current Zoom and gives the view's
  // zoom, say 1.25 where the text read 125%; 0, for Cancel or no alert, gives 0. ExportPicture
  // takes 0 as the sign to stop.
  return Answer == 2 ? 1 : Answer == 1 ? Zoom : 0;
}

void ExportPicture(AVLTestWindow *WindowPntr) {
  AVLTreeView *ViewPntr = WindowPntr->m_AVLTreeViewPntr;
  if (ViewPntr == NULL) return;
  std::string Path;
  if (!AskForFile(file_panel_mode::kSave, "Export Picture", kPictureFilters, "tree.png", &Path)) {
    return;
  }
  // Asked after the file panel, so cancelling either one ends the command before anything is drawn
  // or written.
  const float Scale = ExportScale(*ViewPntr);
  if (Scale == 0) return;
  std::string Error;
  if (!ExportTreePicture(ViewPntr, Path, Scale, &Error)) {
    DisplayErrorMessage(("Cannot export the picture to " + Path + ": " + Error + ".").c_str(), 0,
                        NULL);
  }
}

}  // namespace

bool ReplaceTreeWithPairsFile(AVLTestWindow *WindowPntr, const std::string &Path,
                              PairsFault *FaultPntr) {
  // The new tree is read whole before the old one is freed; a bad file leaves g_TheTree and the
  // types alone.
  AVLDupTreePointer TreePntr = ReadPairsFile(Path, kTreeName, FaultPntr);
  if (TreePntr == NULL) return false;
  AVLDupFreeTree(g_TheTree);
  g_TheTree = TreePntr;
  // The two types must follow the tree: PutPairIntoFields, for one, reads a node's key and value
  // by them, not by the tree's own types.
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
  // From here both outcomes must reach Unlock below, as the lock was taken in this function and
  // not by the caller.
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
      // Without the field nothing is done, yet the message still counts as handled; false is kept
      // for codes not listed here.
      if (MessagePntr->FindString("text", &TextPntr) == B_OK)
        AddPairsFromText(WindowPntr, TextPntr);
      return true;
    }
    case MSG_OPEN_PAIRS_FILE: {
      const char *PathPntr = NULL;
      if (MessagePntr->FindString("path", &PathPntr) == B_OK) OpenPairsFile(WindowPntr, PathPntr);
      return true;
    }
    case MSG_OPEN_PAIRS:
      OpenPairs(WindowPntr);
      return true;
    case MSG_SAVE_PAIRS:
      if (WindowPntr->m_PairsFilePath.empty()) {
        SavePairsAs(WindowPntr);
      } else {
        SavePairsTo(WindowPntr, WindowPntr->m_PairsFilePath);
      }
      return true;
    case MSG_SAVE_PAIRS_AS:
      SavePairsAs(WindowPntr);
      return true;
    case MSG_EXPORT_PICTURE:
      ExportPicture(WindowPntr);
      return true;
    case MSG_ADD_PAIRS_FROM_CLIPBOARD:
      AddPairsFromText(WindowPntr, ClipboardText());
      return true;
    default:
      return false;
  }
}
