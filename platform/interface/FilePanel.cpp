// BFilePanel: layout, moving between folders, and choosing.

#include "platform/interface/FilePanel.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include "platform/interface/Alert.h"
#include "platform/interface/Button.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/FileListView.h"
#include "platform/interface/FolderEntries.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/ModalWait.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextControl.h"

using interface_private::FileListView;
using interface_private::FolderEntry;
using interface_private::ModalOutcome;
using interface_private::ModalWait;

namespace {

// These codes must differ from the list's own, as MessageReceived() switches over both sets at
// once.
constexpr uint32 kUp = PLATFORM_FOUR_CHAR('_', 'F', 'P', 'u');
constexpr uint32 kHome = PLATFORM_FOUR_CHAR('_', 'F', 'P', 'h');
constexpr uint32 kChoose = PLATFORM_FOUR_CHAR('_', 'F', 'P', 'c');
constexpr uint32 kCancel = PLATFORM_FOUR_CHAR('_', 'F', 'P', 'x');
constexpr uint32 kFilter = PLATFORM_FOUR_CHAR('_', 'F', 'P', 'f');

constexpr float kMargin = 8;
constexpr float kButtonWidth = 80;

std::mutex gLastFolderLock;
std::string gLastFolder;  // guarded by gLastFolderLock; empty until a panel closes

// Runs from Finish() and Cancel(), so a cancelled panel also moves the place where the next one
// starts.
void RememberFolder(const std::string &folder) {
  std::lock_guard<std::mutex> lock(gLastFolderLock);
  gLastFolder = folder;
}

// getcwd() fails when, for example, the current folder has been removed; the home folder then
// stands in.
std::string CurrentFolder() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof(buffer)) != NULL) return buffer;
  return interface_private::HomeFolder();
}

// A dot counts only with text on both sides: "notes.txt" has an extension, while ".profile" (dot
// at 0) and "notes." (nothing after the dot) have none. Expects a bare name without folders, since
// a dot in a folder's name would count too.
bool HasExtension(const std::string &name) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

}  // namespace

// Held through a shared_ptr by both the window and Go(), because the window deletes itself on
// closing while Go() still has to read the result.
struct BFilePanel::Answer {
  ModalOutcome outcome;  // index 1: chosen, 0: cancelled
  std::string path;      // written before the outcome is answered
};

BFilePanel::BFilePanel(file_panel_mode mode, const char *title,
                       std::vector<file_panel_filter> filters, const char *name)
    : BWindow(BRect(100, 100, 619, 479), title != NULL ? title : "", B_MODAL_WINDOW, 0),
      fMode(mode),
      fFilters(std::move(filters)),
      fAnswer(std::make_shared<Answer>()) {
  // ShowFolder() indexes fFilters without a check, so the list must hold at least one entry before
  // SetFolder() runs below. An empty extension list keeps every file.
  if (fFilters.empty()) fFilters.push_back({"All files", {}});
  SetSizeLimits(360, 32767, 240, 32767);
  Build(name);
  // Has to follow Build(): showing a folder writes to the path view, the Up button, the status
  // line and the list.
  SetFolder(LastFolder());
}

BFilePanel::~BFilePanel() {
  // fAnswer can still be used here, as members are destroyed after this body. fParentWindow is 0
  // if Go() was never called.
  ModalWait::Ended(this, fParentWindow, &fAnswer->outcome);
}

std::string BFilePanel::LastFolder() {
  {
    // The inner block releases the lock before CurrentFolder() asks the system; the string is
    // copied while the lock is still held.
    std::lock_guard<std::mutex> lock(gLastFolderLock);
    if (!gLastFolder.empty()) return gLastFolder;
  }
  return CurrentFolder();
}

// Places the views for the starting window size and leaves later resizing to their follow flags.
// The top row is laid downwards from `top`, the other rows upwards from `bottom`, and the list
// takes what remains between the two.
void BFilePanel::Build(const char *name) {
  const BRect bounds = Bounds();
  BView *background = new BView(bounds, "file panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  AddChild(background);
  const float line = interface_private::LineHeight(*be_plain_font);
  const float controlHeight = line + 10;

  // The top row: Up, Home and the folder's path.
  float top = kMargin;
  fUpButton = new BButton(BRect(kMargin, top, kMargin + 59, top + controlHeight - 1), "up", "Up",
                          new BMessage(kUp));
  background->AddChild(fUpButton);
  background->AddChild(new BButton(BRect(kMargin + 66, top, kMargin + 125, top + controlHeight - 1),
                                   "home", "Home", new BMessage(kHome)));
  fPathView =
      new BStringView(BRect(kMargin + 134, top, bounds.right - kMargin, top + controlHeight - 1),
                      "folder", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
  background->AddChild(fPathView);

  // The bottom rows, from the bottom up: the buttons, the type, the name,
  // the status line.
  float bottom = bounds.bottom - kMargin;
  // Frames include both edges, hence the + 1 and - 1 terms: at a right bound of 519 this button
  // covers 432 to 511, which is 80 pixels, and Cancel covers 344 to 423, leaving a gap of 8.
  auto *choose = new BButton(BRect(bounds.right - kMargin - kButtonWidth + 1,
                                   bottom - controlHeight + 1, bounds.right - kMargin, bottom),
                             "choose", fMode == file_panel_mode::kSave ? "Save" : "Open",
                             new BMessage(kChoose), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
  auto *cancel =
      new BButton(BRect(choose->Frame().left - 8 - kButtonWidth, bottom - controlHeight + 1,
                        choose->Frame().left - 9, bottom),
                  "cancel", "Cancel", new BMessage(kCancel), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
  background->AddChild(cancel);
  background->AddChild(choose);
  SetDefaultButton(choose);
  bottom -= controlHeight + kMargin;

  BView *filter =
      BuildFilterMenu(BRect(kMargin, bottom - controlHeight + 1, bounds.right - kMargin, bottom));
  background->AddChild(filter);
  bottom -= controlHeight + 4;

  fNameControl = new BTextControl(
      BRect(kMargin, bottom - controlHeight + 1, bounds.right - kMargin, bottom), "name",
      "Name:", name != NULL ? name : "", NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
  // The same width as labelWidth in BuildFilterMenu(), so that the name field and the type menu
  // start at the same x; change both together.
  fNameControl->SetDivider(be_plain_font->StringWidth("Type:") + 12);
  background->AddChild(fNameControl);
  bottom -= controlHeight + 2;

  fStatusView = new BStringView(BRect(kMargin, bottom - line - 1, bounds.right - kMargin, bottom),
                                "status", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
  fStatusView->SetHighColor(150, 0, 0);
  background->AddChild(fStatusView);
  bottom -= line + 6;

  // The list fills the rest.
  top += controlHeight + kMargin;
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  // The scroll view wraps itself around its target, so the list is made smaller by the border on
  // each side and by the bar's width on the right.
  fList = new FileListView(BRect(kMargin + border, top + border,
                                 bounds.right - kMargin - border - B_V_SCROLL_BAR_WIDTH,
                                 bottom - border));
  background->AddChild(new BScrollView("file list scroll", fList, B_FOLLOW_ALL_SIDES, 0, false,
                                       true, B_FANCY_BORDER));
  fNameControl->MakeFocus(true);
  // The name without its extension is selected, so typing replaces it.
  const std::string given = fNameControl->Text();
  const size_t dot = given.rfind('.');
  // "notes.txt" selects 0 to 5; "a.tar.gz" selects "a.tar", as the last dot counts. A name with no
  // dot, or whose last dot comes first, is selected whole.
  fNameControl->Select(
      0, static_cast<int32>(dot == std::string::npos || dot == 0 ? given.size() : dot));
}

// "Type:" and a menu of the filters, the first marked; each sends kFilter
// with its "index".
BView *BFilePanel::BuildFilterMenu(BRect frame) {
  BView *row = new BView(frame, "type row", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
  row->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  const float labelWidth = be_plain_font->StringWidth("Type:") + 12;
  row->AddChild(
      new BStringView(BRect(0, 0, labelWidth - 1, frame.Height()), "type label", "Type:"));
  auto *bar = new BMenuBar(BRect(labelWidth, 0, frame.Width(), frame.Height()), "type menu bar",
                           B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_COLUMN, false);
  // The two flags make it a radio menu that shows the marked item as its label, so the bar
  // displays the current type.
  auto *menu = new BPopUpMenu("type", true, true, B_ITEMS_IN_COLUMN);
  for (size_t i = 0; i < fFilters.size(); ++i) {
    auto *message = new BMessage(kFilter);
    message->AddInt32("index", static_cast<int32>(i));
    auto *item = new BMenuItem(fFilters[i].label.c_str(), message);
    // Matches fFilter, which starts at 0.
    if (i == 0) item->SetMarked(true);
    menu->AddItem(item);
  }
  bar->AddItem(menu);
  bar->ResizeToPreferred();
  row->AddChild(bar);
  return row;
}

void BFilePanel::SetFolder(const std::string &folder) {
  // Joining to "/" brings the path into the one form the rest relies on: absolute, with no "..",
  // doubled or trailing slash. The tests against "/" for going up depend on that. A relative
  // folder is taken from the root: "docs" becomes "/docs".
  fFolder = interface_private::JoinPath("/", folder);
  ShowFolder();
}

// Reads the folder again from disk, for a new folder and for a new filter alike. Any status
// message is cleared, so a caller with something to report must set it afterwards.
void BFilePanel::ShowFolder() {
  fPathView->SetText(fFolder.c_str());
  fUpButton->SetEnabled(fFolder != "/");
  SetStatus("");
  std::vector<FolderEntry> entries;
  std::string error;
  if (interface_private::ReadFolderEntries(fFolder, fFilters[fFilter].extensions, &entries,
                                           &error)) {
    fList->SetEntries(std::move(entries));
  } else {
    fList->SetProblem("This folder cannot be read: " + error + ".");
  }
}

bool BFilePanel::Go(std::string *pathPntr) {
  // A copy of the pointer keeps the answer alive after the panel is gone. Once ShowAndWait() has
  // been called the window may already have deleted itself, so nothing below that call may touch a
  // member.
  std::shared_ptr<Answer> answer = fAnswer;
  BWindow *caller = ModalWait::CallingWindow(this);
  // Stored before the window is shown, because the destructor passes it on when the window ends.
  fParentWindow = ModalWait::PlaceOver(this, caller);
  if (ModalWait::ShowAndWait(this, caller, &answer->outcome) != B_OK) return false;
  if (answer->outcome.index.load() != 1) return false;
  *pathPntr = answer->path;
  return true;
}

std::string BFilePanel::ChosenName() const {
  std::string name = fNameControl->Text();
  // Typed text wins over the selection; a selected folder's row thus counts only while the field
  // is empty.
  if (name.empty() && fList->Selected() >= 0) name = fList->Entries()[fList->Selected()].name;
  return name;
}

// Decides what Enter, the default button or a double-clicked file does: enter a folder, finish
// with a path, or stay open with a reason in the status line. The folder test comes first in both
// modes, so a folder is never returned as an existing choice.
void BFilePanel::Choose() {
  std::string name = ChosenName();
  if (name.empty()) return;
  std::string path = interface_private::JoinPath(fFolder, name);
  if (interface_private::IsFolder(path)) {
    fNameControl->SetText("");
    SetFolder(path);
    return;
  }
  if (fMode == file_panel_mode::kOpen) {
    if (interface_private::IsFile(path)) {
      Finish(path);
    } else {
      SetStatus("There is no file named \"" + name + "\" here.");
    }
    return;
  }
  // JoinPath() drops a trailing slash, so for "reports/" the path alone would look like a file to
  // save; only the typed name still shows that a folder was meant.
  if (name.back() == '/') {
    SetStatus("There is no folder named \"" + name + "\".");
    return;
  }
  const std::vector<std::string> &extensions = fFilters[fFilter].extensions;
  // Looks only at the part after the last slash: "v1.2/notes" still gets an extension. One already
  // typed is kept, even if the chosen type does not list it.
  if (!extensions.empty() && !HasExtension(name.substr(name.rfind('/') + 1))) {
    name += extensions.front();
    path += extensions.front();
  }
  if (!interface_private::IsFolder(interface_private::ParentFolder(path))) {
    SetStatus("There is no folder \"" + interface_private::ParentFolder(path) + "\".");
    return;
  }
  // Declining leaves the panel open with the name still in the field.
  if (interface_private::IsFile(path) && !ConfirmReplace(name)) return;
  Finish(path);
}

bool BFilePanel::ConfirmReplace(const std::string &name) {
  const std::string text = "A file named \"" + name + "\" already exists. Replace it?";
  auto *alert = new BAlert("Replace", text.c_str(), "Cancel", "Replace", NULL, B_WIDTH_AS_USUAL,
                           B_WARNING_ALERT);
  // Buttons count from 0, so 1 is "Replace".
  return alert->Go() == 1;
}

void BFilePanel::Invoke(int32 index) {
  if (index < 0 || index >= static_cast<int32>(fList->Entries().size())) return;
  // A copy, because SetFolder() replaces the rows that a reference would point into.
  const FolderEntry entry = fList->Entries()[index];
  if (entry.isFolder) {
    SetFolder(interface_private::JoinPath(fFolder, entry.name));
    return;
  }
  fNameControl->SetText(entry.name.c_str());
  // Goes through the same checks as a typed name, so a file that has vanished is reported and
  // saving over one still asks.
  Choose();
}

void BFilePanel::Finish(const std::string &path) {
  RememberFolder(fFolder);
  // The order matters: path first, then the index that declares it valid, then the semaphore that
  // wakes Go(). Quit() comes last because it ends this window.
  fAnswer->path = path;
  fAnswer->outcome.index.store(1);
  release_sem(fAnswer->outcome.answered);
  Quit();
}

void BFilePanel::Cancel() {
  RememberFolder(fFolder);
  fAnswer->outcome.index.store(0);
  release_sem(fAnswer->outcome.answered);
  Quit();
}

void BFilePanel::SetStatus(const std::string &text) {
  fStatusView->SetText(text.c_str());
}

bool BFilePanel::NameFieldHasFocus() const {
  // The focus may sit on a view inside the text control, so the parents are searched too.
  for (BView *view = CurrentFocus(); view != NULL; view = view->Parent()) {
    if (view == fNameControl) return true;
  }
  return false;
}

void BFilePanel::MessageReceived(BMessage *message) {
  int32 index = -1;
  message->FindInt32("index", &index);
  switch (message->what) {
    case kUp:
    case FileListView::kGoUp:
      if (fFolder != "/") SetFolder(interface_private::ParentFolder(fFolder));
      break;
    case kHome:
      SetFolder(interface_private::HomeFolder());
      break;
    case kChoose:
      Choose();
      break;
    case kCancel:
      Cancel();
      break;
    case kFilter:
      if (index >= 0 && index < static_cast<int32>(fFilters.size())) {
        fFilter = index;
        ShowFolder();
      }
      break;
    case FileListView::kSelected:
      // A folder's row leaves the field alone, so a suggested name survives moving past folders.
      if (index >= 0 && !fList->Entries()[index].isFolder) {
        fNameControl->SetText(fList->Entries()[index].name.c_str());
      }
      break;
    case FileListView::kInvoked:
      Invoke(index);
      break;
    default:
      BWindow::MessageReceived(message);
  }
}

// Escape anywhere cancels; in the name field, Up and Down move through the
// list and Backspace in an empty field goes up.
void BFilePanel::DispatchMessage(BMessage *message, BHandler *target) {
  const char *bytes = NULL;
  // Only one-byte keys are examined; longer UTF-8 characters go straight to the normal dispatch.
  if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK &&
      bytes != NULL && bytes[0] != '\0' && bytes[1] == '\0') {
    const unsigned char key = static_cast<unsigned char>(bytes[0]);
    if (key == B_ESCAPE) {
      Cancel();
      return;
    }
    if (NameFieldHasFocus() && (key == B_UP_ARROW || key == B_DOWN_ARROW ||
                                (key == B_BACKSPACE && fNameControl->Text()[0] == '\0'))) {
      // The list handles the key as its own and posts kSelected or kGoUp back to this window,
      // while the focus stays in the name field.
      fList->KeyDown(bytes, 1);
      return;
    }
  }
  BWindow::DispatchMessage(message, target);
}
