#include "application/AVLTestApp.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
#include "application/DisplayErrorMessage.h"
#include "application/MessageCodes.h"
#include "application/PairsCommands.h"
#include "platform/interface/InterfaceKit.h"

namespace {

const char *const kTempName = "Temp My Test";
const uint32 kTempMenuItemCode = 12345;

// Adds a temporary control to the shown window, stores its preferred
// height in *HeightPntr and deletes it again. A control that could not be
// made (NULL), or a window that is gone, leaves *HeightPntr as it was.
void MeasurePreferredHeight(BWindow *WindowPntr, BView *ControlPntr, float *HeightPntr) {
  if (ControlPntr == NULL) return;
  if (WindowPntr->Lock()) {
    float Width = 0, Height = 0;
    WindowPntr->AddChild(ControlPntr);
    ControlPntr->GetPreferredSize(&Width, &Height);
    *HeightPntr = Height;
    WindowPntr->RemoveChild(ControlPntr);
    WindowPntr->Unlock();
  }
  delete ControlPntr;
}

// A menu bar holding a pop-up menu with one item, as the type menus are
// built; NULL (nothing left behind) when any of the three cannot be made.
BMenuBar *MakeTemporaryMenuBar(BRect Frame) {
  BMenuBar *MenuBarPntr = new (std::nothrow)
      BMenuBar(Frame, kTempName, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_COLUMN, true);
  BPopUpMenu *PopUpMenuPntr =
      new (std::nothrow) BPopUpMenu(kTempName, true, true, B_ITEMS_IN_COLUMN);
  BMessage *MessagePntr = new (std::nothrow) BMessage(kTempMenuItemCode);
  BMenuItem *ItemPntr =
      MessagePntr == NULL ? NULL : new (std::nothrow) BMenuItem(kTempName, MessagePntr, 'g', 0);
  if (MenuBarPntr == NULL || PopUpMenuPntr == NULL || ItemPntr == NULL) {
    if (ItemPntr == NULL) delete MessagePntr;  // else the item owns it
    delete ItemPntr;
    delete PopUpMenuPntr;
    delete MenuBarPntr;
    return NULL;
  }
  PopUpMenuPntr->AddItem(ItemPntr);
  MenuBarPntr->AddItem(PopUpMenuPntr);
  return MenuBarPntr;  // deleting the bar deletes the menu and its item
}

// The plain font's measurements and the preferred heights of the standard
// controls, which the window layout is computed from.
void MeasureFontAndControls(BWindow *WindowPntr) {
  g_MarginBetweenControls = std::ceil(be_plain_font->StringWidth("M"));
  font_height FontHeight;
  be_plain_font->GetHeight(&FontHeight);
  g_LineOfTextHeight = FontHeight.ascent + FontHeight.descent + FontHeight.leading;

  BRect Frame;
  if (!WindowPntr->Lock()) return;
  Frame = WindowPntr->Bounds();
  WindowPntr->Unlock();

  const uint32 Mode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
  const uint32 Flags = B_WILL_DRAW | B_NAVIGABLE;
  MeasurePreferredHeight(WindowPntr,
                         new (std::nothrow) BButton(Frame, kTempName, kTempName, NULL, Mode, Flags),
                         &g_ButtonHeight);
  MeasurePreferredHeight(WindowPntr,
                         new (std::nothrow)
                             BTextControl(Frame, kTempName, NULL, kTempName, NULL, Mode, Flags),
                         &g_TextBoxHeight);
  MeasurePreferredHeight(
      WindowPntr, new (std::nothrow) BCheckBox(Frame, kTempName, kTempName, NULL, Mode, Flags),
      &g_CheckBoxHeight);
  MeasurePreferredHeight(
      WindowPntr, new (std::nothrow) BRadioButton(Frame, kTempName, kTempName, NULL, Mode, Flags),
      &g_RadioButtonHeight);
  MeasurePreferredHeight(WindowPntr, MakeTemporaryMenuBar(Frame), &g_PopUpMenuHeight);
}

}  // namespace

AVLTestApp::AVLTestApp() : BApplication("application/x-vnd.torvelin.AVLTest") {
  m_AVLTestWindowPntr = NULL;
  m_AddLotsCounter = 0;
}

AVLTestApp::~AVLTestApp() {}

void AVLTestApp::ReadyToRun() {
  g_TheTree = AVLDupAllocTree(g_TypeForKeys, g_TypeForValues, "The Global Tree", 1);
  if (g_TheTree == NULL) {
    DisplayErrorMessage("Unable to allocate the empty tree.", 0, NULL);
    Quit();
    return;
  }

  m_AVLTestWindowPntr = new (std::nothrow) AVLTestWindow;
  if (m_AVLTestWindowPntr == NULL) {
    DisplayErrorMessage("Unable to create window.", 0, NULL);
    Quit();  // main() frees the tree
    return;
  }
  // A window whose thread cannot start (or that the display cannot open)
  // is as good as none: it would never appear nor take a command.
  if (m_AVLTestWindowPntr->Show() != B_OK) {
    m_AVLTestWindowPntr->Quit();  // never ran: deleted at once
    m_AVLTestWindowPntr = NULL;
    DisplayErrorMessage("Unable to create window.", 0, NULL);
    Quit();  // main() frees the tree
    return;
  }
  // From here on the window's thread runs, and the window is the toolkit's.

  MeasureFontAndControls(m_AVLTestWindowPntr);

  if (!m_AVLTestWindowPntr->InitializeContents()) {
    Quit();
  } else {
    CarryOutStartUp();
  }

  SetPulseRate(500000);
}

void AVLTestApp::CarryOutStartUp() {
  if (m_StartUp.mode == CommandLine::Mode::kExportPicture) {
    std::string Error;
    if (!ExportPictureOfPairsFile(m_AVLTestWindowPntr, m_StartUp.pairsFile, m_StartUp.picturePath,
                                  m_StartUp.tidyLayout, &Error)) {
      std::fprintf(stderr, "Main: %s\n", Error.c_str());
      m_ExitStatus = 1;
    }
    Quit();
  } else if (!m_StartUp.pairsFile.empty()) {
    // Opened on the window's thread, which tells the user when it fails.
    BMessage Open(MSG_OPEN_PAIRS_FILE);
    Open.AddString("path", m_StartUp.pairsFile);
    m_AVLTestWindowPntr->PostMessage(&Open);
  }
}

void AVLTestApp::MessageReceived(BMessage *MessagePntr) {
  if (MessagePntr->what == MSG_ADD_LOTS) {
    // Starts the growth when it is off, stops it at once when it runs.
    m_AddLotsCounter = m_AddLotsCounter > 0 ? 0 : 1023;
    return;
  }
  BApplication::MessageReceived(MessagePntr);
}

// One growth step: the pair numbered m_AddLotsCounter, converted to the
// current types. The window's lock is held from before g_TheTree is read
// until the converted things are freed, so no command or self test can
// replace the tree or the types in the middle of the step.
void AVLTestApp::Pulse() {
  if (m_AVLTestWindowPntr == NULL || m_AddLotsCounter <= 0) return;
  if (!m_AVLTestWindowPntr->Lock()) return;  // the window is gone
  if (g_TheTree == NULL) {
    m_AVLTestWindowPntr->Unlock();
    return;
  }

  AVLDupThingUnion Key = {};
  AVLDupThingUnion Value = {};
  char TempString[1024];
  std::snprintf(TempString, sizeof(TempString), "%d is the key.", m_AddLotsCounter);
  if (AVLDupConvertStringToThing(TempString, &Key, g_TypeForKeys)) {
    std::snprintf(TempString, sizeof(TempString), "%d is the value.", m_AddLotsCounter);
    if (AVLDupConvertStringToThing(TempString, &Value, g_TypeForValues)) {
      // A duplicate or a refusal goes unreported. With Show Steps on, the
      // step is marked, never played.
      AVLTreeView *ViewPntr = m_AVLTestWindowPntr->m_AVLTreeViewPntr;
      if (ViewPntr != NULL) ViewPntr->m_Player.BeforeGrowth(g_TheTree, &Key, &Value);
      const bool Added = AVLDupAdd(g_TheTree, &Key, &Value);
      m_AVLTestWindowPntr->TreeHasChanged();
      if (Added) m_AVLTestWindowPntr->PairWasAdded(&Key, &Value);
      if (ViewPntr != NULL) ViewPntr->m_Player.AfterGrowth(g_TheTree);
      AVLDupFreeThingArray(&Value, g_TypeForValues, 1);
    }
    AVLDupFreeThingArray(&Key, g_TypeForKeys, 1);
  }

  m_AVLTestWindowPntr->Unlock();
  m_AddLotsCounter--;
}
