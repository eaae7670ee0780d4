#include "application/AVLTestWindow.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <new>

#include "application/AVLDupTreeRecords.h"
#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/BackgroundColourView.h"
#include "application/DisplayErrorMessage.h"
#include "application/ExactThingText.h"
#include "application/MainWindowMinimumSize.h"
#include "application/MainWindowShortcuts.h"
#include "application/KeyTextControl.h"
#include "application/MessageCodes.h"
#include "application/PairsCommands.h"
#include "application/TreeFind.h"
#include "platform/app/Application.h"

namespace {

const char *const kTreeName = "The Global Tree";

// The text fields' view flags; the count field is not navigable.
const uint32 kFieldFlags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS;

float TextWidth(const char *TextPntr) {
  return be_plain_font->StringWidth(TextPntr);
}

// The height of a row for controls of height Height: the product is taken
// in double precision and rounded up only after its conversion to float
// (with 25, 1.2 gives 30, where a float product would give 31).
float RowHeight(double Factor, float Height) {
  return std::ceil(static_cast<float>(Factor * static_cast<double>(Height)));
}

// A frame of height Height centred in the row of height RowHeightUsed whose
// top is RowTop.
BRect FrameInRow(float Left, float Right, float RowTop, float RowHeightUsed, float Height) {
  const float Top = RowTop + std::ceil((RowHeightUsed - Height) / 2);
  return BRect(Left, Top, Right, Top + Height);
}

}  // namespace

AVLTestWindow::AVLTestWindow()
    : BWindow(BRect(30, 30, 600, 300), "AVL Duplicates Tree Demo by Torvelin", B_DOCUMENT_WINDOW, 0,
              0) {
  m_AVLTreeViewPntr = NULL;
  m_CountViewPntr = NULL;
  m_KeyPopupMenuPntr = NULL;
  m_KeyViewPntr = NULL;
  m_ValuePopupMenuPntr = NULL;
  m_ValueViewPntr = NULL;
}

AVLTestWindow::~AVLTestWindow() {}

// ---------------------------------------------------------------------------
// Building the contents.
// ---------------------------------------------------------------------------

// The layout state shared by the steps of InitializeContents(): the rows
// are placed from the top, each centring its controls vertically.
struct AVLTestWindow::LayoutRows {
  float RowBottomY;            // top of the current row
  float HeightUsedByControls;  // height of the current row
  float Row1Height, Row2Height, Row3Height;
  BackgroundColourView *BackgroundPntr;
};

bool AVLTestWindow::InitializeContents() {
  // A window that cannot be locked has already been closed by the user
  // (nothing failed): no alert, the program just ends.
  if (!Lock()) return false;
  const bool Built = BuildContents();
  // The window keeps drawing while the alert waits.
  Unlock();
  if (!Built) {
    DisplayErrorMessage(
        "InitializeContents() is unable to initialise the window contents (creating buttons etc).",
        0, NULL);
  }
  return Built;
}

bool AVLTestWindow::BuildContents() {
  LayoutRows Rows;
  const BRect B = Bounds();
  Rows.RowBottomY = B.top;
  Rows.HeightUsedByControls = 0;
  Rows.Row1Height = RowHeight(1.2, std::max(g_TextBoxHeight, g_PopUpMenuHeight));
  Rows.Row2Height = RowHeight(1.4, g_ButtonHeight);
  Rows.Row3Height = RowHeight(1.2, g_TextBoxHeight);

  Rows.BackgroundPntr = new (std::nothrow) BackgroundColourView(
      BRect(B.left, B.top, B.right, B.top + Rows.Row1Height + Rows.Row2Height + Rows.Row3Height));
  if (Rows.BackgroundPntr == NULL) return false;
  AddChild(Rows.BackgroundPntr);

  if (!(BuildTypeAndCountRow(&Rows) && BuildButtonRow(&Rows) && BuildKeyAndValueRow(&Rows) &&
        BuildTreeArea(Rows))) {
    return false;
  }
  return AddDesktopHabits();
}

// What desktop programs do beyond the layout: typing goes to the key field
// from the start, the usual shortcuts work, and the window cannot be made
// too small to use (MainWindowMinimumSize.h).
bool AVLTestWindow::AddDesktopHabits() {
  m_KeyViewPntr->MakeFocus(true);
  SetMainWindowSmallestSize(this);
  return AddMainWindowShortcuts(this);
}

// Row 1: "Key:", the key type menu, "Value:", the value type menu and the
// count field, from the left, cut off by the window's edge if too wide.
bool AVLTestWindow::BuildTypeAndCountRow(LayoutRows *RowsPntr) {
  const BRect B = Bounds();
  RowsPntr->HeightUsedByControls = RowsPntr->Row1Height;
  float X = B.left + g_MarginBetweenControls;

  BView *LastPntr = AddLabel(RowsPntr, "Key BStringView", "Key:", X);
  if (LastPntr == NULL) return false;
  X = LastPntr->Frame().right + g_MarginBetweenControls;

  LastPntr = AddTypeMenu(RowsPntr, true, X);
  if (LastPntr == NULL) return false;
  X = LastPntr->Frame().right + 2 * g_MarginBetweenControls;

  LastPntr = AddLabel(RowsPntr, "Value BStringView", "Value:", X);
  if (LastPntr == NULL) return false;
  X = LastPntr->Frame().right + g_MarginBetweenControls;

  LastPntr = AddTypeMenu(RowsPntr, false, X);
  if (LastPntr == NULL) return false;
  X = LastPntr->Frame().right + 2 * g_MarginBetweenControls;

  const BRect CountFrame =
      FrameInRow(X, X + std::ceil(TextWidth("MCount: 999999M")), RowsPntr->RowBottomY,
                 RowsPntr->HeightUsedByControls, g_TextBoxHeight);
  BTextControl *CountPntr =
      new (std::nothrow) BTextControl(CountFrame, "Count Text Control", "Count:", "123456", NULL,
                                      B_FOLLOW_LEFT | B_FOLLOW_TOP, kFieldFlags);
  if (CountPntr == NULL) return false;
  CountPntr->SetEnabled(false);
  CountPntr->SetDivider(TextWidth("Count: "));
  RowsPntr->BackgroundPntr->AddChild(CountPntr);
  m_CountViewPntr = CountPntr;

  RowsPntr->RowBottomY += RowsPntr->Row1Height;
  return true;
}

BView *AVLTestWindow::AddLabel(LayoutRows *RowsPntr, const char *NamePntr, const char *TextPntr,
                               float Left) {
  BStringView *LabelPntr =
      new (std::nothrow) BStringView(FrameInRow(Left, Left + 500, RowsPntr->RowBottomY,
                                                RowsPntr->HeightUsedByControls, g_LineOfTextHeight),
                                     NamePntr, TextPntr, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
  if (LabelPntr == NULL) return NULL;
  LabelPntr->ResizeToPreferred();
  RowsPntr->BackgroundPntr->AddChild(LabelPntr);
  return LabelPntr;
}

// A menu bar holding a radio-mode pop-up menu of the five types, named
// after its marked item, the current type marked. Its items send
// MSG_KEY_TYPE (or MSG_VALUE_TYPE) with the type in "TypeCode" to the
// window. NULL, with nothing left unowned, when any part cannot be made.
BView *AVLTestWindow::AddTypeMenu(LayoutRows *RowsPntr, bool ForKeys, float Left) {
  BMenuBar *MenuBarPntr =
      new (std::nothrow) BMenuBar(FrameInRow(Left, Left + 500, RowsPntr->RowBottomY,
                                             RowsPntr->HeightUsedByControls, g_PopUpMenuHeight),
                                  ForKeys ? "Key Type MenuBar" : "Value Type MenuBar",
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_COLUMN, false);
  if (MenuBarPntr == NULL) return NULL;
  BPopUpMenu *PopUpMenuPntr = new (std::nothrow) BPopUpMenu(
      ForKeys ? "Key Type PopUpMenu" : "Value Type PopUpMenu", true, true, B_ITEMS_IN_COLUMN);
  if (PopUpMenuPntr == NULL || !AddTypeItems(PopUpMenuPntr, ForKeys)) {
    delete PopUpMenuPntr;  // with the items it got
    delete MenuBarPntr;
    return NULL;
  }
  MenuBarPntr->AddItem(PopUpMenuPntr);
  MenuBarPntr->ResizeToPreferred();
  RowsPntr->BackgroundPntr->AddChild(MenuBarPntr);
  if (ForKeys) {
    m_KeyPopupMenuPntr = PopUpMenuPntr;
  } else {
    m_ValuePopupMenuPntr = PopUpMenuPntr;
  }
  return MenuBarPntr;
}

bool AVLTestWindow::AddTypeItems(BPopUpMenu *PopUpMenuPntr, bool ForKeys) {
  const type_code CurrentType = ForKeys ? g_TypeForKeys : g_TypeForValues;
  for (int i = 0; i < MAX_TYPE_NAMES; i++) {
    BMessage *MessagePntr = new (std::nothrow) BMessage(ForKeys ? MSG_KEY_TYPE : MSG_VALUE_TYPE);
    if (MessagePntr == NULL) return false;
    MessagePntr->AddInt32(TypeCodeMsgIDString, static_cast<int32>(g_TypeCodes[i]));
    BMenuItem *ItemPntr = new (std::nothrow) BMenuItem(g_TypeNames[i], MessagePntr, 0, 0);
    if (ItemPntr == NULL) {
      delete MessagePntr;
      return false;
    }
    if (g_TypeCodes[i] == CurrentType) ItemPntr->SetMarked(true);
    PopUpMenuPntr->AddItem(ItemPntr);
  }
  return true;
}

// Row 2: five buttons of one width, side by side. "Add" is the default
// button (Enter presses it); "Add Lots" talks to the application object.
bool AVLTestWindow::BuildButtonRow(LayoutRows *RowsPntr) {
  static const struct {
    const char *name;
    const char *label;
    uint32 code;
  } kButtons[] = {
      {"Add Button", "Add", MSG_ADD},
      {"Delete Button", "Delete", MSG_DELETE},
      {"Add Lots Button", "Add Lots", MSG_ADD_LOTS},
      {"Test Speed Button", "Test Speed", MSG_TEST_SPEED},
      {"Functionality Button", "Functionality", MSG_TEST_FUNCTIONALITY},
  };
  const BRect B = Bounds();
  RowsPntr->HeightUsedByControls = RowsPntr->Row2Height;
  const float WidthOfButtons = std::ceil(TextWidth("MFunctionalityM"));

  float Left = B.left + g_MarginBetweenControls;
  for (const auto &Button : kButtons) {
    BMessage *MessagePntr = new (std::nothrow) BMessage(Button.code);
    if (MessagePntr == NULL) return false;
    BButton *ButtonPntr =
        new (std::nothrow) BButton(FrameInRow(Left, Left + WidthOfButtons, RowsPntr->RowBottomY,
                                              RowsPntr->HeightUsedByControls, g_ButtonHeight),
                                   Button.name, Button.label, MessagePntr,
                                   B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    if (ButtonPntr == NULL) {
      delete MessagePntr;
      return false;
    }
    RowsPntr->BackgroundPntr->AddChild(ButtonPntr);
    if (Button.code == MSG_ADD) SetDefaultButton(ButtonPntr);
    if (Button.code == MSG_ADD_LOTS) ButtonPntr->SetTarget(be_app, NULL);
    Left = ButtonPntr->Frame().right + g_MarginBetweenControls;
  }

  RowsPntr->RowBottomY += RowsPntr->Row2Height;
  return true;
}

// Row 3: the key and value fields, sharing the window's width.
bool AVLTestWindow::BuildKeyAndValueRow(LayoutRows *RowsPntr) {
  const BRect B = Bounds();
  RowsPntr->HeightUsedByControls = RowsPntr->Row3Height;
  const float WidthOfButtons = std::ceil((B.right - B.left - 3 * g_MarginBetweenControls) / 2);

  float Left = B.left + g_MarginBetweenControls;
  BTextControl *KeyPntr = new (std::nothrow)
      KeyTextControl(FrameInRow(Left, Left + WidthOfButtons, RowsPntr->RowBottomY,
                              RowsPntr->HeightUsedByControls, g_TextBoxHeight),
                   "Key Text Control", "Key:", "Some Key", NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                   kFieldFlags | B_NAVIGABLE);
  if (KeyPntr == NULL) return false;
  KeyPntr->SetDivider(TextWidth("Key: "));
  RowsPntr->BackgroundPntr->AddChild(KeyPntr);
  m_KeyViewPntr = KeyPntr;

  Left = KeyPntr->Frame().right + g_MarginBetweenControls;
  BTextControl *ValuePntr =
      new (std::nothrow) BTextControl(FrameInRow(Left, Left + WidthOfButtons, RowsPntr->RowBottomY,
                                                 RowsPntr->HeightUsedByControls, g_TextBoxHeight),
                                      "Value Text Control", "Value:", "Some Value", NULL,
                                      B_FOLLOW_RIGHT | B_FOLLOW_TOP, kFieldFlags | B_NAVIGABLE);
  if (ValuePntr == NULL) return false;
  ValuePntr->SetDivider(TextWidth("Value: "));
  RowsPntr->BackgroundPntr->AddChild(ValuePntr);
  m_ValueViewPntr = ValuePntr;

  RowsPntr->RowBottomY += RowsPntr->Row3Height;
  return true;
}

// Under the strip: the tree picture in a scroll view with both bars,
// filling the rest of the window.
bool AVLTestWindow::BuildTreeArea(const LayoutRows &Rows) {
  const BRect B = Bounds();
  AVLTreeView *TreeViewPntr = new (std::nothrow)
      AVLTreeView(BRect(B.left, Rows.RowBottomY + 1, B.right - 14, B.bottom - 14));
  if (TreeViewPntr == NULL) return false;
  BScrollView *ScrollViewPntr =
      new (std::nothrow) BScrollView("BScrollView containing an AVLTreeView", TreeViewPntr,
                                     B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true, B_PLAIN_BORDER);
  if (ScrollViewPntr == NULL) {
    delete TreeViewPntr;  // never in the window: nothing else would free it
    return false;
  }
  AddChild(ScrollViewPntr);
  m_AVLTreeViewPntr = TreeViewPntr;
  return true;
}

// ---------------------------------------------------------------------------
// Commands.
// ---------------------------------------------------------------------------

void AVLTestWindow::MessageReceived(BMessage *MessagePntr) {
  switch (MessagePntr->what) {
    case MSG_ADD:
      AddNewKeyAndValue();
      break;
    case MSG_DELETE:
      DeleteKeyAndValue();
      break;
    case MSG_TEST_SPEED:
      TestSpeed();
      break;
    case MSG_TEST_FUNCTIONALITY:
      TestFunctionality();
      break;
    case MSG_KEY_TYPE:
    case MSG_VALUE_TYPE:
      SwitchTreeType(MessagePntr);
      break;
    default:
      if (HandlePairsCommand(this, MessagePntr)) break;
      BWindow::MessageReceived(MessagePntr);
      break;
  }
}

void AVLTestWindow::DispatchMessage(BMessage *MessagePntr, BHandler *TargetPntr) {
  if ((TargetPntr == NULL || TargetPntr == this) && tree_find::HandleWindowKey(this, MessagePntr)) {
    return;
  }
  BWindow::DispatchMessage(MessagePntr, TargetPntr);
}

// A type menu's pick: the tree is emptied and made again with the chosen
// key or value type, even when that type is the current one. A type the
// library does not know leaves no tree; the count field then says so.
void AVLTestWindow::SwitchTreeType(BMessage *MessagePntr) {
  AVLDupFreeTree(g_TheTree);
  g_TheTree = NULL;
  if (MessagePntr->what == MSG_KEY_TYPE) {
    g_TypeForKeys = GetThingTypeFromMessage(MessagePntr);
  } else {
    g_TypeForValues = GetThingTypeFromMessage(MessagePntr);
  }
  g_TheTree = AVLDupAllocTree(g_TypeForKeys, g_TypeForValues, kTreeName, 1);
  TreeHasChanged();  // before anything can let the window draw
}

void AVLTestWindow::AddNewKeyAndValue() {
  GetKeyAndValueFromUser();
  if (m_AVLTreeViewPntr != NULL) {
    m_AVLTreeViewPntr->m_Player.Before(g_TheTree, &g_KeyThing, &g_ValueThing, true);
  }
  const bool Added = AVLDupAdd(g_TheTree, &g_KeyThing, &g_ValueThing);
  if (!Added) {
    // A refused add leaves the tree as it was, so the picture is still
    // right while the alert lets the window draw.
    DisplayErrorMessage("AVLDupAdd failed!", 0, NULL);
  }
  TreeHasChanged();
  if (Added) PairWasAdded(&g_KeyThing, &g_ValueThing);
  if (m_AVLTreeViewPntr != NULL) m_AVLTreeViewPntr->m_Player.After(g_TheTree);
  FreeKeyAndValue();
}

void AVLTestWindow::DeleteKeyAndValue() {
  GetKeyAndValueFromUser();
  if (m_AVLTreeViewPntr != NULL) {
    m_AVLTreeViewPntr->m_Player.Before(g_TheTree, &g_KeyThing, &g_ValueThing, false);
  }
  AVLDupDelete(g_TheTree, &g_KeyThing, &g_ValueThing);  // an absent pair is no error
  TreeHasChanged();
  if (m_AVLTreeViewPntr != NULL) m_AVLTreeViewPntr->m_Player.After(g_TheTree);
  FreeKeyAndValue();
}

// Leaves g_KeyThing and g_ValueThing empty (the pair of zeros the command
// then goes on with) when a field is missing or its text does not convert.
void AVLTestWindow::GetKeyAndValueFromUser() {
  char TempString[1024];

  if (m_KeyViewPntr == NULL || m_ValueViewPntr == NULL || m_AVLTreeViewPntr == NULL) return;
  const char *KeyString = m_KeyViewPntr->Text();
  const char *ValueString = m_ValueViewPntr->Text();
  if (KeyString == NULL || ValueString == NULL) return;

  if (!AVLDupConvertStringToThing(KeyString, &g_KeyThing, g_TypeForKeys)) return;
  if (!AVLDupConvertStringToThing(ValueString, &g_ValueThing, g_TypeForValues)) {
    AVLDupFreeThingArray(&g_KeyThing, g_TypeForKeys, 1);
    return;
  }

  // The fields show what is added or deleted, as the library prints it,
  // unless that text names another thing (a double with more than six
  // digits, a cut long string): then the user's own text stays.
  if (AVLDupConvertThingToString(&g_KeyThing, g_TypeForKeys, TempString, sizeof(TempString)) &&
      TextNamesThing(TempString, &g_KeyThing, g_TypeForKeys)) {
    m_KeyViewPntr->SetText(TempString);
  }
  if (AVLDupConvertThingToString(&g_ValueThing, g_TypeForValues, TempString, sizeof(TempString)) &&
      TextNamesThing(TempString, &g_ValueThing, g_TypeForValues)) {
    m_ValueViewPntr->SetText(TempString);
  }
}

void AVLTestWindow::FreeKeyAndValue() {
  AVLDupFreeThingArray(&g_KeyThing, g_TypeForKeys, 1);
  AVLDupFreeThingArray(&g_ValueThing, g_TypeForValues, 1);
}

void AVLTestWindow::TreeHasChanged() {
  if (m_AVLTreeViewPntr != NULL) m_AVLTreeViewPntr->TreeHasChanged();
  if (m_CountViewPntr == NULL) return;

  char CountString[80];
  if (g_TheTree != NULL) {
    std::snprintf(CountString, sizeof(CountString), "%" PRIu32, g_TheTree->count);
  } else {
    std::snprintf(CountString, sizeof(CountString), "No Tree");
  }
  m_CountViewPntr->SetText(CountString);
}

void AVLTestWindow::PairWasAdded(AVLDupThingConstPointer KeyPntr,
                                 AVLDupThingConstPointer ValuePntr) {
  if (m_AVLTreeViewPntr != NULL) m_AVLTreeViewPntr->PairWasAdded(KeyPntr, ValuePntr);
}

void AVLTestWindow::CopyGlobalTypesToPopupMenus() {
  MarkTypeInMenu(m_KeyPopupMenuPntr, g_TypeForKeys);
  MarkTypeInMenu(m_ValuePopupMenuPntr, g_TypeForValues);
}

// The menu is a radio-mode pop-up named after its marked item: marking
// the type's item moves the mark and renames the menu. A type not in the
// table leaves the menu as it is.
void AVLTestWindow::MarkTypeInMenu(BPopUpMenu *MenuPntr, type_code Type) {
  if (MenuPntr == NULL) return;
  for (int j = 0; j < MAX_TYPE_NAMES; j++) {
    if (g_TypeCodes[j] != Type) continue;
    BMenuItem *ItemPntr = MenuPntr->FindItem(g_TypeNames[j]);
    if (ItemPntr != NULL) ItemPntr->SetMarked(true);
    return;
  }
}

bool AVLTestWindow::QuitRequested() {
  if (be_app != NULL) be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}

type_code GetThingTypeFromMessage(BMessage *MessagePntr) {
  int32 TypeCode = 0;
  MessagePntr->FindInt32(TypeCodeMsgIDString, &TypeCode);  // stays 0 when missing
  return static_cast<type_code>(TypeCode);
}
