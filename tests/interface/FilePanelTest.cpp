// The file panel on the memory display, driven as a person drives it: the
// folder's folders and files sorted and filtered, a name typed and Enter,
// folders entered by name, by double click and left with Backspace and Up,
// Escape, a save that adds the extension and asks before replacing, a name
// in Arabic, an unreadable folder, and the folder remembered for the next
// panel.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "InterfaceTestSupport.h"
#include "platform/interface/FileListView.h"
#include "platform/interface/FilePanel.h"
#include "tests/app/WaitFor.h"

namespace interface_test {
namespace {

namespace fs = std::filesystem;
using interface_private::FileListView;

const std::vector<file_panel_filter> kFilters = {{"Pairs files", {".avlpairs"}}, {"All files", {}}};

class FilePanelTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "file-panel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fRoot = pattern;
    chmod(fRoot.c_str(), 0755);
    for (const char *folder : {"zeta", "Alpha", "مجلد"}) fs::create_directory(fRoot + "/" + folder);
    for (const char *file : {"b.avlpairs", "A.avlpairs", "c.txt", ".hidden.avlpairs",
                             "مجلد/شجرة.avlpairs", "zeta/inner.avlpairs"}) {
      std::ofstream(fRoot + "/" + file) << "x";
    }
  }
  void TearDown() override {
    if (fResult.valid()) fResult.wait();
    std::error_code ignored;
    fs::remove_all(fRoot, ignored);
    InterfaceTest::TearDown();
  }

  // Opens a panel in `folder` on a thread of its own, as a program's
  // thread would, and waits until it is shown.
  void Open(file_panel_mode mode, const std::string &folder, const char *name = NULL) {
    fSync = nullptr;  // a new panel, a new handler
    fPanel = new BFilePanel(mode, "Pick a File", kFilters, name);
    fPanel->SetFolder(folder);
    BFilePanel *panel = fPanel;
    fResult = std::async(std::launch::async, [panel] {
      std::string path;
      const bool chosen = panel->Go(&path);
      return chosen ? path : std::string("(cancelled)");
    });
    fId = Display().WaitForWindow("Pick a File", kTimeout);
    ASSERT_NE(fId, 0u);
    ASSERT_TRUE(Display().WaitForFrameCount(fId, 0, kTimeout));
  }
  // What Go() gave: the path, or "(cancelled)".
  std::string Result() {
    if (fResult.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "(waiting)";
    return fResult.get();
  }
  void Key(int32 key, uint32 modifiers = 0) {
    Display().InjectKeyDown(fId, key, "", modifiers);
    Display().InjectKeyUp(fId, key, "", modifiers);
    Settle();
  }
  void Type(const std::string &text) {
    Display().InjectTextInput(fId, text);
    Settle();
  }
  // Lets the panel handle what was sent so far (and what that posted in
  // turn): rounds of a message to a handler of its own, answered in order.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      if (!fPanel->Lock()) return;  // gone: it has answered
      if (fSync == nullptr) {
        fSync = new Syncer();
        KeptHandlers()->push_back(fSync);
        fPanel->AddHandler(fSync);
      }
      fPanel->Unlock();
      BMessage sync(kSyncMessage);
      if (fPanel->PostMessage(&sync, fSync) != B_OK) return;
      // A panel that answered meanwhile drops the message with its queue.
      const bool synced = WaitFor([&] {
        return acquire_sem_etc(fSync->synced, 1, B_RELATIVE_TIMEOUT, 20000) == B_OK ||
               fResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      });
      if (!synced || fResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    }
  }
  struct Syncer : BHandler {
    Syncer() : BHandler("test sync"), synced(create_sem(0, "panel synced")) {}
    ~Syncer() override { delete_sem(synced); }
    void MessageReceived(BMessage *message) override {
      if (message->what == kSyncMessage) release_sem(synced);
    }
    sem_id synced;
  };
  // Every Syncer made, reachable to the end.
  static std::vector<Syncer *> *KeptHandlers() {
    static auto *kept = new std::vector<Syncer *>;
    return kept;
  }
  // A handler of the current panel. Never deleted: the panel's thread lets
  // go of its handlers in its very last steps, after Go() has returned,
  // and nothing orders that before a delete here.
  Syncer *fSync = nullptr;
  // With the panel locked: its folder and its list.
  void Look(const std::function<void(BFilePanel *, FileListView *)> &look) {
    ASSERT_TRUE(fPanel->Lock());
    look(fPanel, dynamic_cast<FileListView *>(fPanel->FindView("file list")));
    fPanel->Unlock();
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    Look([&](BFilePanel *, FileListView *list) {
      for (const auto &entry : list->Entries()) names.push_back(entry.name);
    });
    return names;
  }
  std::string Folder() {
    std::string folder;
    Look([&](BFilePanel *panel, FileListView *) { folder = panel->Folder(); });
    return folder;
  }
  // Clicks the middle of a view of the panel, `clicks` times in a row.
  void ClickView(const char *name, int clicks = 1) {
    BPoint middle;
    Look([&](BFilePanel *panel, FileListView *) {
      BView *view = panel->FindView(name);
      ASSERT_NE(view, nullptr) << name;
      BRect frame = view->ConvertToScreen(view->Bounds());
      middle = BPoint(std::floor((frame.left + frame.right) / 2) - panel->Frame().left,
                      std::floor((frame.top + frame.bottom) / 2) - panel->Frame().top);
    });
    ClickAt(middle, clicks);
  }
  void ClickAt(BPoint where, int clicks = 1) {
    Display().InjectMouseMoved(fId, where.x, where.y);
    for (int i = 1; i <= clicks; ++i) {
      Display().InjectMouseDown(fId, where.x, where.y, display::kButtonPrimary, i);
      Display().InjectMouseUp(fId, where.x, where.y);
    }
    Settle();
  }
  // The window position of a list row's middle.
  BPoint RowMiddle(int32 row) {
    BPoint where;
    Look([&](BFilePanel *panel, FileListView *list) {
      BPoint inList(40, (row + 0.5f) * list->RowHeight());
      BPoint screen = list->ConvertToScreen(inList);
      where = BPoint(std::floor(screen.x - panel->Frame().left),
                     std::floor(screen.y - panel->Frame().top));
    });
    return where;
  }

  std::string fRoot;
  BFilePanel *fPanel = nullptr;
  display::WindowId fId = 0;
  std::future<std::string> fResult;
};

TEST_F(FilePanelTest, FoldersComeFirstThenFilesEachSortedAndTheTypeFilters) {
  Open(file_panel_mode::kOpen, fRoot);
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"Alpha", "zeta", "مجلد", "A.avlpairs", "b.avlpairs"}));
  // "Type:" set to "All files" through its menu, as a pick would.
  BMessage all(PLATFORM_FOUR_CHAR('_', 'F', 'P', 'f'));
  all.AddInt32("index", 1);
  fPanel->PostMessage(&all);
  Settle();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha", "zeta", "مجلد", "A.avlpairs", "b.avlpairs",
                                                "c.txt"}));
  Key(B_ESCAPE);
  EXPECT_EQ(Result(), "(cancelled)");
}

TEST_F(FilePanelTest, ANameTypedAndEnterChoosesTheFileOrEntersTheFolder) {
  Open(file_panel_mode::kOpen, fRoot);
  Type("zeta");
  Key(B_ENTER);  // a folder's name: into it
  EXPECT_EQ(Folder(), fRoot + "/zeta");
  EXPECT_EQ(Listed(), std::vector<std::string>{"inner.avlpairs"});
  Key(B_BACKSPACE);  // in the empty name field: up again
  EXPECT_EQ(Folder(), fRoot);
  Type("nothing.avlpairs");
  Key(B_ENTER);  // no such file: the panel says so and stays
  std::string status;
  Look([&](BFilePanel *panel, FileListView *) {
    status = dynamic_cast<BStringView *>(panel->FindView("status"))->Text();
  });
  EXPECT_NE(status.find("There is no file named \"nothing.avlpairs\""), std::string::npos);
  Look([&](BFilePanel *panel, FileListView *) {
    dynamic_cast<BTextControl *>(panel->FindView("name"))->SetText("");
  });
  Type("b.avlpairs");
  Key(B_ENTER);
  EXPECT_EQ(Result(), fRoot + "/b.avlpairs");
  EXPECT_EQ(BFilePanel::LastFolder(), fRoot);  // where the next panel starts
}

TEST_F(FilePanelTest, ArrowsSelectAFilesNameAndTabMovesToTheListWhereEnterOpens) {
  Open(file_panel_mode::kOpen, fRoot);
  for (int i = 0; i < 5; ++i) Key(B_DOWN_ARROW);  // Alpha, zeta, مجلد, A, b
  std::string name;
  Look([&](BFilePanel *panel, FileListView *list) {
    EXPECT_EQ(list->Selected(), 4);
    name = dynamic_cast<BTextControl *>(panel->FindView("name"))->Text();
  });
  EXPECT_EQ(name, "b.avlpairs");
  Key(B_TAB);  // the list
  Look([&](BFilePanel *, FileListView *list) { EXPECT_TRUE(list->IsFocus()); });
  Key(B_HOME);
  Key(B_ENTER);  // "Alpha", a folder: into it
  EXPECT_EQ(Folder(), fRoot + "/Alpha");
  EXPECT_TRUE(Listed().empty());
  ClickView("up");
  EXPECT_EQ(Folder(), fRoot);
  Key(B_ESCAPE);
  EXPECT_EQ(Result(), "(cancelled)");
}

TEST_F(FilePanelTest, DoubleClicksEnterFoldersAndChooseFilesWithNamesInArabic) {
  Open(file_panel_mode::kOpen, fRoot);
  ClickAt(RowMiddle(2), 2);  // "مجلد"
  EXPECT_EQ(Folder(), fRoot + "/مجلد");
  EXPECT_EQ(Listed(), std::vector<std::string>{"شجرة.avlpairs"});
  ClickAt(RowMiddle(0), 2);
  EXPECT_EQ(Result(), fRoot + "/مجلد/شجرة.avlpairs");
}

TEST_F(FilePanelTest, ASaveGetsTheTypesExtensionAndAsksBeforeReplacing) {
  Open(file_panel_mode::kSave, fRoot, "tree.avlpairs");
  Type("ملف");  // replaces the selected "tree"
  Key(B_ENTER);
  EXPECT_EQ(Result(), fRoot + "/ملف.avlpairs");

  Open(file_panel_mode::kSave, fRoot, "tree.avlpairs");
  Look([&](BFilePanel *panel, FileListView *) {
    dynamic_cast<BTextControl *>(panel->FindView("name"))->SetText("b");
  });
  // b.avlpairs exists: the question, which the panel waits on (so no
  // settling here).
  Display().InjectKeyDown(fId, B_ENTER);
  const display::WindowId question = Display().WaitForWindow("Replace", kTimeout);
  ASSERT_NE(question, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(question, 0, kTimeout));
  Display().InjectKeyDown(question, B_ESCAPE);  // Cancel: the panel stays
  ASSERT_TRUE(WaitFor([&] { return !Display().GetWindowInfo(question, nullptr); }));
  EXPECT_EQ(fResult.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  Display().InjectKeyDown(fId, B_ENTER);
  const display::WindowId again = Display().WaitForWindow("Replace", kTimeout);
  ASSERT_NE(again, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(again, 0, kTimeout));
  Display().InjectKeyDown(again, B_ENTER);  // "Replace", the default
  EXPECT_EQ(Result(), fRoot + "/b.avlpairs");
}

TEST_F(FilePanelTest, AFolderThatCannotBeReadSaysSoInThePanel) {
  const std::string locked = fRoot + "/locked";
  fs::create_directory(locked);
  std::ofstream(locked + "/secret.avlpairs") << "x";
  chmod(locked.c_str(), 0);
  // Root reads every folder: the test reads as nobody meanwhile.
  const bool asRoot = geteuid() == 0;
  if (asRoot) ASSERT_EQ(seteuid(65534), 0);
  Open(file_panel_mode::kOpen, locked);
  std::string problem;
  Look([&](BFilePanel *, FileListView *list) { problem = list->Problem(); });
  std::vector<std::string> listed = Listed();
  Key(B_BACKSPACE);  // up, out of it
  const std::string after = Folder();
  Key(B_ESCAPE);
  const std::string result = Result();
  if (asRoot) ASSERT_EQ(seteuid(0), 0);
  chmod(locked.c_str(), 0755);
  EXPECT_EQ(problem, "This folder cannot be read: Permission denied.");
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(after, fRoot);
  EXPECT_EQ(result, "(cancelled)");
}

TEST(FolderPathsTest, PathsAreJoinedAndSortedAsPeopleReadThem) {
  using interface_private::JoinPath;
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(JoinPath("/a/b", "c"), "/a/b/c");
  EXPECT_EQ(JoinPath("/a/b", "../c/./d/"), "/a/c/d");
  EXPECT_EQ(JoinPath("/a/b", "/x//y"), "/x/y");
  EXPECT_EQ(JoinPath("/a", "~/notes"), "/home/someone/notes");
  EXPECT_EQ(JoinPath("/", ".."), "/");
  EXPECT_EQ(interface_private::ParentFolder("/a/b"), "/a");
  std::vector<std::string> names = {"b", "B2", "a", "C", "_", "Ä"};
  std::sort(names.begin(), names.end(), interface_private::NameBefore);
  EXPECT_EQ(names, (std::vector<std::string>{"_", "a", "b", "B2", "C", "Ä"}));
}

}  // namespace
}  // namespace interface_test
