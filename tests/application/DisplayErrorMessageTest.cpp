// DisplayErrorMessage(): a stop alert with the one button "Acknowledge",
// its default title and texts, the error number appended in hexadecimal,
// decimal and the system's words, and a composed text cut at its buffer's
// end. Each alert is answered by pressing its button.

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "ApplicationTestSupport.h"
#include "NothrowAllocationFailure.h"
#include "application/DisplayErrorMessage.h"
#include "platform/app/ToolkitTesting.h"

namespace application_test {
namespace {

class DisplayErrorMessageTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    MakeApplicationObject();
  }
};

TEST_F(DisplayErrorMessageTest, ShowsTheTextUnderItsTitleAndWaitsForAcknowledge) {
  struct Case {
    const char *name;
    const char *message;
    int error;
    const char *title;
    std::string title_shown, text_shown;
  } cases[] = {
      {"nothing given", NULL, 0, NULL, "Error Message", "No error, no message, why bother?"},
      {"no message, error 5", NULL, 5, NULL, "Error Message",
       std::string("Something went wrong, error code $5/5 (") + std::strerror(5) +
           ") has occured."},
      {"error 255 in hexadecimal", "Reading failed", 255, NULL, "Error Message",
       std::string("Reading failed, error code $FF/255 (") + std::strerror(255) + ") has occured."},
      {"a negative error as 32-bit two's complement", "Lock failed", -1, NULL, "Error Message",
       std::string("Lock failed, error code $FFFFFFFF/-1 (") + std::strerror(-1) +
           ") has occured."},
      {"an empty message is not replaced", "", 0, NULL, "Error Message", ""},
      {"the caller's text as it is", "AVLDupAdd failed!", 0, NULL, "Error Message",
       "AVLDupAdd failed!"},
      {"a given title", "Done.", 0, "Speed Test", "Speed Test", "Done."},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    AlertSeen alert =
        ShowAndAnswer([&] { DisplayErrorMessage(test.message, test.error, test.title); });
    EXPECT_EQ(alert.title, test.title_shown);
    EXPECT_EQ(alert.text, test.text_shown);
    EXPECT_EQ(alert.type, B_STOP_ALERT);
    EXPECT_EQ(alert.buttons, std::vector<std::string>({"Acknowledge"}));
    EXPECT_FALSE(AlertShown());
  }
}

// The composed text fits 1184 bytes with its terminating zero: a longer one
// is cut at 1183 characters, never written past the buffer.
TEST_F(DisplayErrorMessageTest, AComposedTextTooLongForTheBufferIsCutAtItsEnd) {
  const std::string message(2000, 'x');
  AlertSeen alert = ShowAndAnswer([&] { DisplayErrorMessage(message.c_str(), 5, NULL); });
  EXPECT_EQ(alert.text, std::string(1183, 'x'));

  // Just fitting: 1183 characters in all.
  const std::string tail = std::string(", error code $5/5 (") + std::strerror(5) + ") has occured.";
  const std::string fitting(1183 - tail.size(), 'y');
  alert = ShowAndAnswer([&] { DisplayErrorMessage(fitting.c_str(), 5, NULL); });
  EXPECT_EQ(alert.text, fitting + tail);

  // Without an error number the caller's text is shown whole.
  alert = ShowAndAnswer([&] { DisplayErrorMessage(message.c_str(), 0, NULL); });
  EXPECT_EQ(alert.text, message);
}

// An alert that cannot be made or shown (as under memory pressure) leaves
// no one waiting: the call returns at once, and "title: text" is written
// to standard error as one line, line ends and other controls as blanks.
TEST_F(DisplayErrorMessageTest, AnAlertThatCannotBeShownIsWrittenAsOneLineOnStandardError) {
  struct Case {
    const char *name;
    std::function<void(int)> fail;
  } cases[] = {
      {"the alert cannot be made", [](int countdown) { FailNothrowAllocation(countdown); }},
#ifdef AVL_FAULT_INJECTION
      {"its thread cannot start", toolkit_testing::FailThreadStart},
      {"the display cannot open it", toolkit_testing::FailWindowOpen},
#endif
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    testing::internal::CaptureStderr();
    test.fail(1);
    std::atomic<bool> returned{false};
    std::thread caller([&] {
      DisplayErrorMessage("Lost?\nNever.\tReally", 5, "Speed Test");
      returned = true;
    });
    const bool inTime = WaitFor([&] { return returned.load(); });
    test.fail(0);
    if (!inTime) {
      caller.detach();  // waits for good; do not hang the suite
      testing::internal::GetCapturedStderr();
      FAIL() << "the call waits for an alert that never came";
    }
    caller.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Speed Test: Lost? Never. Really, error code $5/5 (") + std::strerror(5) +
                  ") has occured.\n");
    EXPECT_FALSE(AlertShown());
    EXPECT_TRUE(Display().Windows().empty());
  }
  // Shown, nothing is written.
  testing::internal::CaptureStderr();
  AlertSeen alert = ShowAndAnswer([&] { DisplayErrorMessage("Shown.", 0, NULL); });
  EXPECT_EQ(alert.text, "Shown.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace application_test
