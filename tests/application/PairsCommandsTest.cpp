// Saving and opening pairs from the main window on the memory display, as a
// person does it: Ctrl+Shift+S and a name typed into the file panel, Ctrl+S
// again to the same file, Ctrl+O on a tree that is not empty (asked first),
// a file that does not read (told with its line and column, nothing
// changed), a save that fails (told, the old file kept), and Ctrl+E.

#include <string>

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"
#include "application/PairsFile.h"
#include "tests/application/PairsTestSupport.h"

namespace application_test {
namespace {

using pairs_test::ReadFile;

class PairsCommandsTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  }
  void Control(char key, uint32 more = 0) {
    Display().InjectKeyDown(WindowId(), key, std::string(1, key), B_CONTROL_KEY | more);
    Display().InjectKeyUp(WindowId(), key, std::string(1, key), B_CONTROL_KEY | more);
  }
  // In the file panel titled `title`: the whole path typed as the name,
  // then Enter; the panel is gone then unless it asks a question.
  void AnswerPanel(const char *title, const std::string &path, bool asks = false) {
    const display::WindowId panel = Display().WaitForWindow(title, kTimeout);
    ASSERT_NE(panel, 0u) << "no panel " << title;
    ASSERT_TRUE(Display().WaitForFrameCount(panel, 0, kTimeout));
    Display().InjectTextInput(panel, path);
    Display().InjectKeyDown(panel, B_ENTER);
    if (!asks) ASSERT_TRUE(WaitFor([&] { return !Display().GetWindowInfo(panel, nullptr); }));
  }
  // Presses Enter in the alert now shown (its default, last button).
  void AcceptAlert(AlertSeen *alert) {
    display::WindowId id = 0;
    ASSERT_TRUE(WaitForAlert(alert, &id));
    ASSERT_TRUE(Display().WaitForFrameCount(id, 0, kTimeout));
    Display().InjectKeyDown(id, B_ENTER);
    ASSERT_TRUE(WaitFor([&] { return !Display().GetWindowInfo(id, nullptr); }));
  }
  void AddPairs(const char *list) {
    Display().SetClipboardText(list);
    ASSERT_EQ(Window()->PostMessage(MSG_ADD_PAIRS_FROM_CLIPBOARD), B_OK);
    ASSERT_TRUE(AnswerAlert());
    ASSERT_TRUE(Settle());
  }
  std::string TreeText() {
    std::string text;
    Locked([&] { PairsTextOfTree(g_TheTree, &text); });
    return text;
  }
  pairs_test::TemporaryFolder fFolder;
};

TEST_F(PairsCommandsTest, SaveAsWritesTheTreeAndSaveWritesToTheSameFileAgain) {
  ASSERT_NO_FATAL_FAILURE(AddPairs("1\t2\n3.5\t-0\n"));
  Control('s', B_SHIFT_KEY);
  ASSERT_NO_FATAL_FAILURE(AnswerPanel("Save Pairs", fFolder.Path() + "/kept"));
  ASSERT_TRUE(Settle());
  const std::string path = fFolder.Path() + "/kept.avlpairs";
  EXPECT_EQ(ReadFile(path),
            "AVLDupTree pairs 1 key B_DOUBLE_TYPE value B_DOUBLE_TYPE\n1\t2\n3.5\t-0\n");
  ASSERT_NO_FATAL_FAILURE(AddPairs("-7\tinf\n"));
  Control('s');  // no panel: the same file
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(ReadFile(path), TreeText());
  EXPECT_NE(ReadFile(path).find("-7\tinf\n"), std::string::npos);
}

TEST_F(PairsCommandsTest, OpeningAsksFirstThenReplacesTheTreeAndItsTypes) {
  const std::string path = fFolder.Path() + "/strings.avlpairs";
  pairs_test::WriteFile(
      path, "AVLDupTree pairs 1 key B_STRING_TYPE value B_INT32_TYPE\nمرحبا\t1\na\\tb\t2\n");
  ASSERT_NO_FATAL_FAILURE(AddPairs("1\t2\n"));
  Control('o');
  AlertSeen question;
  ASSERT_NO_FATAL_FAILURE(AcceptAlert(&question));
  EXPECT_EQ(question.text, "Opening a file replaces the 1 pair in the window. Open a file?");
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Cancel", "Open"}));
  ASSERT_NO_FATAL_FAILURE(AnswerPanel("Open Pairs", path));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_STRING_TYPE");
  EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_INT32_TYPE");
  EXPECT_EQ(TreeText(), ReadFile(path).substr(0, 56) + "a\\tb\t2\nمرحبا\t1\n");
}

TEST_F(PairsCommandsTest, AFileThatDoesNotReadIsToldWithItsLineAndColumnAndChangesNothing) {
  const std::string path = fFolder.Path() + "/bad.avlpairs";
  pairs_test::WriteFile(path,
                        "AVLDupTree pairs 1 key B_INT32_TYPE value B_INT32_TYPE\n1\t2\n3\tx\n");
  ASSERT_NO_FATAL_FAILURE(AddPairs("5\t6\n"));
  const std::string before = TreeText();
  Control('o');
  ASSERT_NO_FATAL_FAILURE(AcceptAlert(nullptr));
  ASSERT_NO_FATAL_FAILURE(AnswerPanel("Open Pairs", path));
  AlertSeen told;
  ASSERT_TRUE(AnswerAlert(&told));
  EXPECT_EQ(told.text, "Cannot open " + path +
                           ": line 3, column 3: expected a 32-bit integer (decimal digits). "
                           "Nothing was changed.");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TreeText(), before);
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_DOUBLE_TYPE");
}

#ifdef AVL_FAULT_INJECTION
TEST_F(PairsCommandsTest, ASaveThatFailsIsToldAndTheOldFileStays) {
  const std::string path = fFolder.Path() + "/old.avlpairs";
  const std::string old = "AVLDupTree pairs 1 key B_INT32_TYPE value B_INT32_TYPE\n1\t1\n";
  pairs_test::WriteFile(path, old);
  ASSERT_NO_FATAL_FAILURE(AddPairs("1\t2\n"));
  Control('s');
  pairs_file_testing::ArmSaveFault(2, pairs_file_testing::SaveFault::kFail);  // the first write
  ASSERT_NO_FATAL_FAILURE(AnswerPanel("Save Pairs", fFolder.Path() + "/old", true));
  // The panel's question, over the panel: Enter replaces.
  const display::WindowId replace = Display().WaitForWindow("Replace", kTimeout);
  ASSERT_NE(replace, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(replace, 0, kTimeout));
  Display().InjectKeyDown(replace, B_ENTER);
  ASSERT_TRUE(WaitFor([&] { return Display().FindWindow("Save Pairs") == 0; }));
  AlertSeen told;
  ASSERT_TRUE(AnswerAlert(&told));
  pairs_file_testing::ArmSaveFault(0, pairs_file_testing::SaveFault::kFail);
  EXPECT_EQ(told.text, "Cannot save " + path +
                           ": writing failed: No space left on device. The file on the disk is as "
                           "it was.");
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(fFolder.Names(), std::vector<std::string>{"old.avlpairs"});
}
#endif

TEST_F(PairsCommandsTest, ControlEExportsThePicture) {
  ASSERT_NO_FATAL_FAILURE(AddPairs("1\t2\n3\t4\n5\t6\n"));
  Control('e');
  // The suggested "tree.png" keeps its extension when the name is typed.
  ASSERT_NO_FATAL_FAILURE(AnswerPanel("Export Picture", fFolder.Path() + "/picture"));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(ReadFile(fFolder.Path() + "/picture.png").rfind("\x89PNG", 0), 0u);
}

}  // namespace
}  // namespace application_test
