// BFilePanel: the window in which the user picks a file to open, or names
// one to save, modal to its window as alerts are.
//
// It shows one folder at a time: its path at the top, beside the buttons
// "Up" (the folder above) and "Home"; the folder's folders and then its
// files, each sorted by name, hidden names (starting with a dot) left out;
// a "Name:" field; a "Type:" menu of the caller's filters, which keeps the
// files of the chosen type (folders always show); and the buttons "Cancel"
// and "Open" (or "Save"), the default one. A folder that cannot be read
// shows why in place of its list, and a name that cannot be used shows why
// in the line under the list.
//
// Keyboard first: the name field has the focus at start, so typing a name
// and Enter chooses it; a name of a folder (or a path, "~" for the home
// folder) goes there instead. Up and Down in the name field move through
// the list, and a file's name, selected, is put into the field. Tab moves
// between the field, the list and the buttons; in the list, typing selects
// by name, Enter opens a folder or chooses a file, and Backspace (in the
// list, or in an empty name field) goes up. Escape cancels. Mouse: a click
// selects, a double click opens or chooses.
//
// In save mode a name without an extension gets the chosen type's first
// one, and choosing a file that exists asks whether to replace it.
//
// The folder shown when a panel closes is where the next panel of the
// process starts (at first the current folder, else the home folder).
//
// Go() waits as BAlert::Go() does (ModalWait.h): on a window's thread that
// window keeps redrawing and drops the input it gets meanwhile. The panel
// owns itself once Go() is called and deletes itself when it closes.
#ifndef PLATFORM_INTERFACE_FILE_PANEL_H
#define PLATFORM_INTERFACE_FILE_PANEL_H

#include <memory>
#include <string>
#include <vector>

#include "platform/interface/Window.h"

class BButton;
class BPopUpMenu;
class BStringView;
class BTextControl;

namespace interface_private {
class FileListView;
struct ModalOutcome;
}  // namespace interface_private

enum class file_panel_mode { kOpen, kSave };

// One entry of the "Type:" menu: its label and the file name endings it
// keeps (".avlpairs"); no endings keeps every file.
struct file_panel_filter {
  std::string label;
  std::vector<std::string> extensions;
};

class BFilePanel : public BWindow {
 public:
  // title: the window's title. filters: the "Type:" menu, the first
  // chosen at start; none gives one "All files". name: the name field's
  // text at start (save mode: the suggested name), selected up to its
  // extension so that typing replaces it.
  BFilePanel(file_panel_mode mode, const char *title, std::vector<file_panel_filter> filters,
             const char *name = NULL);
  ~BFilePanel() override;

  // Shows the panel and waits. True, with *pathPntr the chosen file's
  // absolute path, when the user chose one; false when the panel was
  // cancelled or could not be shown.
  bool Go(std::string *pathPntr);

  // The folder shown; another one may be set before Go() (or with the
  // panel locked). One that cannot be read shows why.
  const std::string &Folder() const { return fFolder; }
  void SetFolder(const std::string &folder);

  // Where panels start.
  static std::string LastFolder();

  void MessageReceived(BMessage *message) override;
  void DispatchMessage(BMessage *message, BHandler *target) override;

 private:
  struct Answer;  // shared with Go(): the chosen path and the modal outcome

  void Build(const char *name);
  BView *BuildFilterMenu(BRect frame);
  void ShowFolder();
  // The name field's text, or the selected row's name when it is empty.
  std::string ChosenName() const;
  void Choose();
  void Invoke(int32 index);
  void Finish(const std::string &path);
  void Cancel();
  void SetStatus(const std::string &text);
  bool ConfirmReplace(const std::string &name);
  bool NameFieldHasFocus() const;

  file_panel_mode fMode;
  std::vector<file_panel_filter> fFilters;
  int32 fFilter = 0;
  std::string fFolder;
  std::shared_ptr<Answer> fAnswer;
  display::WindowId fParentWindow = 0;
  // Views, owned by the view tree.
  BButton *fUpButton = NULL;
  BStringView *fPathView = NULL;
  interface_private::FileListView *fList = NULL;
  BStringView *fStatusView = NULL;
  BTextControl *fNameControl = NULL;
};

#endif  // PLATFORM_INTERFACE_FILE_PANEL_H
