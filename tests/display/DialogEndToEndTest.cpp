// The demo's alert as a dialog of its window on a real X screen: without a
// window manager the keyboard focus comes back to the window when the alert
// closes and follows clicks; under openbox the alert is a modal dialog
// transient for its window, without minimise or maximise, its close box
// cancels it, a click in the blocked window brings it back to the front,
// and it opens above its window even when the manager started after the
// program.
#include <cstdio>
#include <sstream>

#include "tests/display/DemoDriver.h"

namespace display_test {
namespace {

using namespace demo_layout;

constexpr const char *kAlertTitle = "Demo Question";

class DialogEndToEndTest : public DemoTest {
 protected:
  // xprop's lines for some properties of a window.
  static std::string Properties(const std::string &window, const std::string &names) {
    return RunCommand("xprop -id " + window + " " + names + " 2>/dev/null").output;
  }

  // xdotool's decimal window id as xprop prints it.
  static std::string Hex(const std::string &decimalId) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", std::stoul(decimalId));
    return text;
  }

  // The window holding the keyboard focus, in xdotool's decimal form.
  static std::string FocusedWindow() {
    std::string id = RunCommand("xdotool getwindowfocus 2>/dev/null").output;
    return id.substr(0, id.find('\n'));
  }

  // The window the manager calls active, as xprop prints it.
  static std::string ActiveWindow() {
    const std::string line = RunCommand("xprop -root _NET_ACTIVE_WINDOW 2>/dev/null").output;
    const size_t hash = line.find("# ");
    return hash == std::string::npos ? "" : line.substr(hash + 2, line.find('\n') - hash - 2);
  }

  // The managed windows bottom to top, as xprop prints them.
  static std::vector<std::string> StackingOrder() {
    const std::string line = RunCommand("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null").output;
    std::vector<std::string> windows;
    const size_t hash = line.find("# ");
    if (hash == std::string::npos) return windows;
    std::istringstream ids(line.substr(hash + 2));
    std::string id;
    while (std::getline(ids, id, ',')) {
      const size_t start = id.find_first_not_of(' ');
      const size_t end = id.find_last_not_of(" \n");
      if (start != std::string::npos) windows.push_back(id.substr(start, end - start + 1));
    }
    return windows;
  }

  static bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
  }

  // Clicks "Ask…" and waits for the alert; its id.
  std::string OpenAlert() {
    const BPoint ask = Middle(AskButtonFrame());
    std::string alert;
    if (!ClickInWindow(ask.x, ask.y)) return alert;
    WaitUntil([&] { return !(alert = FindWindowNamed(kAlertTitle)).empty(); });
    return alert;
  }

  bool WaitForAlertGone() {
    return WaitUntil([&] { return FindWindowNamed(kAlertTitle).empty(); });
  }

  // Starts xmessage, another program's window, away from the demo's; its id.
  std::string StartOtherProgram(const std::string &name) {
    if (!other_.StartCommand({"xmessage", "-geometry", "+760+660", "another program"},
                      ArtefactPath(name + ".log"))) {
      return "";
    }
    std::string id;
    WaitUntil([&] { return !(id = FindVisibleWindowByClass("Xmessage")).empty(); });
    return id;
  }

  // Clicks the caption field, types `text` with no help to the focus, and
  // presses Enter, which shows the caption and logs it.
  bool TypeCaption(const std::string &text) {
    const BRect caption = RowFrame(kCaptionRow);
    return ClickInWindow(caption.right - 4, Middle(caption).y) &&
           Xdotool("type --delay 30 " + text) && Xdotool("key Return");
  }

  ChildProcess other_;
};

TEST_F(DialogEndToEndTest, WithoutAWindowManagerTheFocusComesBackAfterAnAlertAndFollowsClicks) {
  StartDemo("dialog-no-manager");
  ASSERT_TRUE(WaitUntil([&] { return FocusedWindow() == window_; }))
      << "the demo window never got the focus";
  const std::string alert = OpenAlert();
  ASSERT_FALSE(alert.empty()) << "no alert; log: " << ReadAll(log_);
  ASSERT_TRUE(WaitUntil([&] { return FocusedWindow() == alert; }));

  // Escape reaches the alert, which answers with its first button and
  // hands the focus back: typing reaches the caption field.
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_TRUE(WaitForLog("Answer: 0 (No)\n")) << ReadAll(log_);
  ASSERT_TRUE(WaitForAlertGone());
  EXPECT_TRUE(WaitUntil([&] { return FocusedWindow() == window_; }))
      << "the focus is with " << FocusedWindow();
  ASSERT_TRUE(TypeCaption("Back"));
  EXPECT_TRUE(WaitForLog("Caption: Back\n")) << ReadAll(log_);

  // The focus with another program: a click in the demo takes it back.
  const std::string other = StartOtherProgram("dialog-no-manager-xmessage");
  ASSERT_FALSE(other.empty()) << "xmessage did not open";
  ASSERT_TRUE(Xdotool("windowfocus --sync " + other));
  ASSERT_TRUE(TypeCaption("Again"));
  EXPECT_TRUE(WaitUntil([&] { return FocusedWindow() == window_; }))
      << "the focus is with " << FocusedWindow();
  EXPECT_TRUE(WaitForLog("Again\n")) << ReadAll(log_);
  EXPECT_TRUE(WaitForScreen([] { return true; }, "dialog-no-manager.png"));
  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadAll(log_);
}

TEST_F(DialogEndToEndTest, UnderAWindowManagerAnAlertIsAModalDialogOfItsWindow) {
  const std::string noManager = StartWindowManager("dialog-manager-openbox");
  if (!noManager.empty()) GTEST_SKIP() << "no window manager to test with: " << noManager;
  StartDemo("dialog-manager");
  EXPECT_TRUE(Contains(Properties(window_, "WM_TRANSIENT_FOR"), "not found"))
      << Properties(window_, "WM_TRANSIENT_FOR");

  const std::string alert = OpenAlert();
  ASSERT_FALSE(alert.empty()) << "no alert; log: " << ReadAll(log_);
  std::string allowed;
  ASSERT_TRUE(WaitUntil([&] {
    allowed = Properties(alert, "_NET_WM_ALLOWED_ACTIONS");
    return Contains(allowed, "_NET_WM_ACTION_CLOSE");
  })) << "the manager did not take the alert: "
      << allowed;
  EXPECT_FALSE(Contains(allowed, "MAXIMIZE")) << allowed;
  EXPECT_FALSE(Contains(allowed, "_NET_WM_ACTION_RESIZE")) << allowed;
  const std::string roles =
      Properties(alert, "WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE _MOTIF_WM_HINTS");
  EXPECT_TRUE(Contains(roles, "WM_TRANSIENT_FOR(WINDOW): window id # " + Hex(window_) + "\n"))
      << roles;
  EXPECT_TRUE(Contains(roles, "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n")) << roles;
  EXPECT_TRUE(Contains(roles, "_NET_WM_STATE_MODAL")) << roles;
  EXPECT_FALSE(Contains(roles, "_NET_WM_STATE_ABOVE")) << roles;
  // Motif hints: functions and decorations given; moving and closing only.
  EXPECT_TRUE(Contains(roles, "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24,")) << roles;
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(alert); })) << ActiveWindow();
  EXPECT_TRUE(WaitForScreen([] { return true; }, "dialog-manager.png"));

  // The close box cancels, as Escape does.
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + alert).exitStatus, 0);
  EXPECT_TRUE(WaitForLog("Answer: 0 (No)\n")) << ReadAll(log_);
  EXPECT_TRUE(WaitForAlertGone());
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(window_); })) << ActiveWindow();
  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadAll(log_);
}

TEST_F(DialogEndToEndTest, UnderAWindowManagerAClickInTheBlockedWindowBringsTheAlertBack) {
  const std::string noManager = StartWindowManager("dialog-raise-openbox");
  if (!noManager.empty()) GTEST_SKIP() << "no window manager to test with: " << noManager;
  StartDemo("dialog-raise");
  const std::string alert = OpenAlert();
  ASSERT_FALSE(alert.empty()) << "no alert; log: " << ReadAll(log_);
  const std::string other = StartOtherProgram("dialog-raise-xmessage");
  ASSERT_FALSE(other.empty()) << "xmessage did not open";
  ASSERT_TRUE(Xdotool("windowactivate --sync " + other));
  ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(other); })) << ActiveWindow();

  // A click in the drawing view, which the alert does not cover: the alert
  // comes to the front with the focus, and keys reach it.
  const BRect drawing = DrawingFrame();
  ASSERT_TRUE(ClickInWindow(drawing.right - 20, drawing.top + 20));
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(alert); })) << ActiveWindow();
  const std::vector<std::string> stacking = StackingOrder();
  ASSERT_FALSE(stacking.empty());
  EXPECT_EQ(stacking.back(), Hex(alert));
  EXPECT_TRUE(WaitForScreen([] { return true; }, "dialog-raise.png"));
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_TRUE(WaitForLog("Answer: 0 (No)\n")) << ReadAll(log_);
  ASSERT_TRUE(WaitForAlertGone());

  // Minimised (the manager offers it and takes the window along), the alert
  // comes back with its window, and it still answers keys.
  const std::string again = OpenAlert();
  ASSERT_FALSE(again.empty());
  ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(again); })) << ActiveWindow();
  ASSERT_TRUE(Xdotool("windowminimize --sync " + again));
  ASSERT_TRUE(Xdotool("windowactivate " + window_));
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(again); })) << ActiveWindow();
  EXPECT_TRUE(Contains(Properties(again, "WM_STATE"), "Normal")) << Properties(again, "WM_STATE");
  ASSERT_TRUE(Xdotool("key Return"));
  EXPECT_TRUE(WaitForLog("Answer: 2 (Yes)\n")) << ReadAll(log_);
  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadAll(log_);
}

TEST_F(DialogEndToEndTest, AWindowManagerStartedAfterTheProgramKeepsAlertsAboveTheirWindow) {
  StartDemo("dialog-late-manager");
  const std::string noManager = StartWindowManager("dialog-late-manager-openbox");
  if (!noManager.empty()) GTEST_SKIP() << "no window manager to test with: " << noManager;
  ASSERT_TRUE(WaitUntil([&] { return Contains(Properties(window_, "WM_STATE"), "Normal"); }))
      << "the manager did not take the demo window";
  EXPECT_TRUE(Contains(Properties(window_, "WM_TRANSIENT_FOR"), "not found"))
      << Properties(window_, "WM_TRANSIENT_FOR");

  const std::string alert = OpenAlert();
  ASSERT_FALSE(alert.empty()) << "no alert; log: " << ReadAll(log_);
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(alert); })) << ActiveWindow();
  const std::vector<std::string> stacking = StackingOrder();
  ASSERT_EQ(stacking.size(), 2u);
  EXPECT_EQ(stacking[0], Hex(window_));
  EXPECT_EQ(stacking[1], Hex(alert));
  EXPECT_TRUE(WaitForScreen([] { return true; }, "dialog-late-manager.png"));
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_TRUE(WaitForLog("Answer: 0 (No)\n")) << ReadAll(log_);
  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadAll(log_);
}

}  // namespace
}  // namespace display_test
