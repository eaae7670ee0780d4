// Check boxes and radio buttons, and a picture of a window with every
// control (written to the build folder for a person to look at).

#include <algorithm>
#include <cmath>
#include <thread>

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

// Each control under test sends this code when it is toggled, so its count in window->log is the
// number of toggles reported.
constexpr uint32 kToggled = PLATFORM_FOUR_CHAR('T', 'g', 'l', 'd');

class ToggleTest : public ControlsTest {};

// The click takes the value from off to on and the space takes it back, so the final value alone
// would look like an untouched box; the count of two shows that both reached it.
TEST_F(ToggleTest, CheckBoxTogglesOnClickAndSpace) {
  BCheckBox *box = nullptr;
  Open([&](BWindow *w) {
    box = new BCheckBox(BRect(10, 10, 200, 30), "box", "Check me", new BMessage(kToggled));
    w->AddChild(box);
  });
  Click(box, BPoint(5, 10));
  Locked([&] { EXPECT_EQ(box->Value(), B_CONTROL_ON); });
  // A typed key goes to the view with the focus, so the box has to take it before the space is
  // sent.
  Locked([&] { box->MakeFocus(true); });
  Type(" ");
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_EQ(box->Value(), B_CONTROL_OFF); });
  EXPECT_EQ(window->log.Count(kToggled), 2);
}

TEST_F(ToggleTest, ATogglePressedThenTakenOutIsNotToggledByTheRelease) {
  // Functions rather than ready controls, because each round opens a window of its own and needs a
  // new control to put in it.
  const std::function<BControl *()> makers[] = {
      [] {
        return new BCheckBox(BRect(10, 10, 200, 30), "box", "Check me", new BMessage(kToggled));
      },
      [] {
        return new BRadioButton(BRect(10, 10, 200, 30), "radio", "Pick me", new BMessage(kToggled));
      },
  };
  for (const auto &make : makers) {
    BControl *control = nullptr;
    Open([&](BWindow *w) {
      control = make();
      w->AddChild(control);
    });
    SCOPED_TRACE(control->Name());
    // Worked out while the control is attached, and good for the release too, since the control
    // comes back with the same frame.
    BPoint inside = InWindow(control, BPoint(5, 10));
    Display().InjectMouseDown(id, inside.x, inside.y);
    // The press has to be handled before the control is taken out; otherwise the removal could
    // come first and the press would land on the control after its return.
    ASSERT_TRUE(window->Settle());
    // RemoveChild leaves the control alive and owned by the caller, so the same object can be
    // added again, now without the press it was tracking.
    Locked([&] {
      window->RemoveChild(control);
      window->AddChild(control);
    });
    // The release of a press made before it came back is not a click.
    Display().InjectMouseUp(id, inside.x, inside.y);
    ASSERT_TRUE(window->Settle());
    Locked([&] { EXPECT_EQ(control->Value(), B_CONTROL_OFF); });
    EXPECT_EQ(window->log.Count(kToggled), 0);
    // The fixture runs these once per test, not per round. Calling them here gives the next maker
    // a new window and an empty log, and the last SetUp is matched by the TearDown that gtest
    // itself runs at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(ToggleTest, OnlyThePrimaryButtonToggles) {
  BCheckBox *box = nullptr;
  BRadioButton *radio = nullptr;
  Open([&](BWindow *w) {
    box = new BCheckBox(BRect(10, 10, 200, 30), "box", "Check me", new BMessage(kToggled));
    radio = new BRadioButton(BRect(10, 40, 200, 60), "radio", "Pick me", new BMessage(kToggled));
    w->AddChild(box);
    w->AddChild(radio);
  });
  // The casts give both pointers one type, which a braced list in a range-for needs. Two controls
  // times two buttons makes four presses.
  for (BControl *control : {static_cast<BControl *>(box), static_cast<BControl *>(radio)}) {
    for (uint32 buttons : {uint32(display::kButtonSecondary), uint32(display::kButtonTertiary)}) {
      BPoint at = InWindow(control, BPoint(5, 10));
      Display().InjectMouseMoved(id, at.x, at.y);
      Display().InjectMouseDown(id, at.x, at.y, buttons);
      Display().InjectMouseUp(id, at.x, at.y);
    }
  }
  ASSERT_TRUE(window->Settle());
  Locked([&] {
    EXPECT_EQ(box->Value(), B_CONTROL_OFF);
    EXPECT_EQ(radio->Value(), B_CONTROL_OFF);
  });
  // The values cannot prove this alone: a box toggled by both buttons would go off, on, off and
  // end as it began. The count would then be 2 instead of 0.
  EXPECT_EQ(window->log.Count(kToggled), 0);
}

// Marking is exclusive among siblings only. Three buttons share the view "group", while a fourth
// sits beside that view in the window and has to keep its mark through the clicks.
TEST_F(ToggleTest, RadioButtonsOfOneParentUnmarkEachOther) {
  BRadioButton *radios[3] = {};
  BRadioButton *elsewhere = nullptr;
  Open([&](BWindow *w) {
    auto *group = new BView(BRect(0, 0, 300, 100), "group", B_FOLLOW_NONE, 0);
    for (int i = 0; i < 3; ++i) {
      // With a step of 25 the frames run 10 to 30, 35 to 55 and 60 to 80, so they do not overlap
      // and fit within the group's height of 100.
      radios[i] = new BRadioButton(BRect(10, 10 + 25 * i, 200, 30 + 25 * i), "radio", "Choice",
                                   new BMessage(kToggled));
      group->AddChild(radios[i]);
    }
    w->AddChild(group);
    // It has no message, so it adds nothing to the count below.
    elsewhere = new BRadioButton(BRect(10, 150, 200, 170), "other", "Other", NULL);
    w->AddChild(elsewhere);
    elsewhere->SetValue(B_CONTROL_ON);
  });
  Click(radios[0], BPoint(5, 10));
  Click(radios[2], BPoint(5, 10));
  Click(radios[2], BPoint(5, 10));
  Locked([&] {
    EXPECT_EQ(radios[0]->Value(), B_CONTROL_OFF);
    EXPECT_EQ(radios[1]->Value(), B_CONTROL_OFF);
    EXPECT_EQ(radios[2]->Value(), B_CONTROL_ON);
    EXPECT_EQ(elsewhere->Value(), B_CONTROL_ON);
  });
  // Clicks on 0, 2 and 2 again: the last one changes no value but still sends its message, hence
  // three and not two.
  EXPECT_EQ(window->log.Count(kToggled), 3);
}

TEST_F(ToggleTest, PictureOfEveryControl) {
  BTextControl *field = nullptr;
  BMenuBar *bar = nullptr;
  Open(
      [&](BWindow *w) {
        // A BRect includes both its edges, so 0 to 459 is 460 units wide, the same as the window's
        // frame from 100 to 559.
        auto *panel = new BView(BRect(0, 0, 459, 339), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        panel->SetViewColor(216, 216, 216);
        w->AddChild(panel);
        panel->AddChild(new BStringView(BRect(10, 10, 60, 24), "label", "Key:"));
        // The right edge of 560 lies beyond the panel and is only provisional. The final false
        // turns off the bar's own resizing, so ResizeToPreferred below gives it its real width
        // once the menu is in.
        bar = new BMenuBar(BRect(60, 6, 560, 27), "bar", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                           B_ITEMS_IN_COLUMN, false);
        auto *menu = new BPopUpMenu("menu");
        const char *names[] = {"B_INT32_TYPE", "B_DOUBLE_TYPE", "B_STRING_TYPE"};
        for (const char *name : names) menu->AddItem(new BMenuItem(name, new BMessage(1)));
        // Item 1 is B_DOUBLE_TYPE. A pop-up menu in a bar shows its marked item as the label.
        menu->ItemAt(1)->SetMarked(true);
        bar->AddItem(menu);
        bar->ResizeToPreferred();
        panel->AddChild(bar);
        auto *count = new BTextControl(BRect(200, 6, 330, 27), "count", "Count:", "123456", NULL);
        count->SetEnabled(false);
        panel->AddChild(count);
        auto *add = new BButton(BRect(10, 40, 100, 63), "add", "Add", new BMessage(2));
        panel->AddChild(add);
        w->SetDefaultButton(add);
        panel->AddChild(new BButton(BRect(110, 40, 200, 63), "del", "Delete", new BMessage(3)));
        auto *off = new BButton(BRect(210, 40, 300, 63), "off", "Disabled", new BMessage(3));
        off->SetEnabled(false);
        panel->AddChild(off);
        field = new BTextControl(BRect(10, 75, 300, 96), "key", "Key:", "Some Key ünï", NULL);
        panel->AddChild(field);
        auto *box = new BCheckBox(BRect(10, 105, 150, 125), "box", "Check box", NULL);
        box->SetValue(B_CONTROL_ON);
        panel->AddChild(box);
        panel->AddChild(new BCheckBox(BRect(160, 105, 300, 125), "box2", "Unchecked", NULL));
        auto *radio = new BRadioButton(BRect(10, 130, 150, 150), "r1", "Radio on", NULL);
        panel->AddChild(radio);
        radio->SetValue(B_CONTROL_ON);
        panel->AddChild(new BRadioButton(BRect(160, 130, 300, 150), "r2", "Radio off", NULL));
        auto *target = new BView(BRect(10, 160, 420, 300), "tree", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        target->SetViewColor(230, 230, 255);
        // The scroll view takes the target as its child and builds its frame around it, so only
        // the scroll view is added to the panel.
        auto *scroll = new BScrollView("scroll", target, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true,
                                       true, B_PLAIN_BORDER);
        panel->AddChild(scroll);
        // The range is set before the value because a scroll bar keeps its value within its range;
        // 100 of 0 to 300 puts the thumb a third of the way along.
        scroll->ScrollBar(B_VERTICAL)->SetRange(0, 300);
        scroll->ScrollBar(B_VERTICAL)->SetProportion(0.3f);
        scroll->ScrollBar(B_VERTICAL)->SetValue(100);
        // An empty range leaves nothing to scroll, so the picture also has a bar in that state.
        scroll->ScrollBar(B_HORIZONTAL)->SetRange(0, 0);
      },
      BRect(100, 100, 559, 439));
  Locked([&] {
    field->MakeFocus(true);
    // Offsets 5 to 8 cover "Key" in "Some Key ünï", so the picture has a selection as well as the
    // focus mark.
    field->Select(5, 8);
  });
  ASSERT_TRUE(window->Settle());
  // Read before Invalidate: if it were read afterwards, the new frame might already be counted and
  // the wait would be for one more that need not come.
  int64_t frames = Display().FrameCount(id);
  Locked([&] { window->FindView("panel")->Invalidate(); });
  ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
  EXPECT_TRUE(Display().WriteFrameToPng(id, CONTROLS_PICTURE_DIR "/controls.png"));
  // The panel's grey, the field's white well and the focus blue all show.
  EXPECT_GT(CountPixels(id, Argb(216, 216, 216)), 10000);
  EXPECT_GT(CountPixels(id, Argb(255, 255, 255)), 1000);
  EXPECT_GT(CountPixels(id, Argb(0, 0, 229)), 100);
  // And the open list, in a picture of its own.
  Click(bar, BPoint(10, 10));
  // The open list is a window of its own, so it is found by title and its pixels are not in the
  // first picture.
  display::WindowId list = Display().WaitForWindow("_menu_", kTimeout);
  ASSERT_NE(list, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(list, 0, kTimeout));
  EXPECT_TRUE(Display().WriteFrameToPng(list, CONTROLS_PICTURE_DIR "/menu.png"));
  Key(display::kKeyEscape);
  // Waits until the list is gone, so the test does not end with a menu still open.
  ASSERT_TRUE(WaitFor([&] { return Display().FindWindow("_menu_") == 0; }));
}

TEST_F(ToggleTest, PictureOfEachAlertType) {
  const alert_type types[] = {B_STOP_ALERT, B_WARNING_ALERT, B_INFO_ALERT, B_IDEA_ALERT};
  const char *files[] = {"alert_stop.png", "alert_warning.png", "alert_info.png", "alert_idea.png"};
  // The first alert has a single button and the others have two, so both layouts are pictured;
  // types[i] and files[i] belong together.
  for (int i = 0; i < 4; ++i) {
    auto *alert = new BAlert("Error Message",
                             "Something went wrong, error code $5/5 (Input/output error) has "
                             "occured.",
                             i == 0 ? "Acknowledge" : "Cancel", i == 0 ? NULL : "OK", NULL,
                             B_WIDTH_AS_USUAL, types[i]);
    // Go() returns only when the alert is answered, so it blocks a thread of its own while this
    // one takes the picture and presses the key. The alert disposes of itself, so nothing here
    // deletes it.
    std::thread caller([alert] { alert->Go(); });
    display::WindowId alertId = Display().WaitForWindow("Error Message", kTimeout);
    ASSERT_NE(alertId, 0u);
    ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
    std::string path = std::string(CONTROLS_PICTURE_DIR) + "/" + files[i];
    EXPECT_TRUE(Display().WriteFrameToPng(alertId, path));
    // The stop sign's red, or the warning's yellow, is there.
    if (i == 0) {
      EXPECT_GT(CountPixels(alertId, Argb(200, 30, 30)), 200);
    } else if (i == 1) {
      EXPECT_GT(CountPixels(alertId, Argb(250, 200, 20)), 100);
    }
    // Enter presses the default button, which lets Go() return and the join finish before the next
    // alert with the same title is looked up.
    Display().InjectKeyDown(alertId, display::kKeyEnter);
    caller.join();
  }
}

// The demo program's main window, laid out from measured metrics as the
// program does, with a background colour of its strip.
TEST_F(ToggleTest, PictureOfAProgramWindow) {
  Open(
      [](BWindow *w) {
        // Takes over the view it is given: the view joins the window just long enough to report
        // its preferred height, then is removed and deleted, as RemoveChild does not delete it.
        auto measure = [&](BView *view) {
          float height = 0;
          w->AddChild(view);
          view->GetPreferredSize(NULL, &height);
          w->RemoveChild(view);
          delete view;
          return height;
        };
        BRect b = w->Bounds();
        const char *t = "Temp My Test";
        float M = std::ceil(be_plain_font->StringWidth("M"));
        font_height fh;
        be_plain_font->GetHeight(&fh);
        float L = fh.ascent + fh.descent + fh.leading;
        float Hb = measure(new BButton(b, t, t, NULL));
        float T = measure(new BTextControl(b, t, t, t, NULL));
        auto *probe = new BMenuBar(b, t);
        auto *probeMenu = new BPopUpMenu(t);
        probeMenu->AddItem(new BMenuItem(t, NULL));
        probe->AddItem(probeMenu);
        float P = measure(probe);
        // Each row is somewhat taller than its tallest control. With T = 20, P = 22 and Hb = 25
        // the rows are 27, 35 and 24. The cast to float before ceil drops a tiny excess in the
        // double product that would otherwise add a whole pixel.
        float H1 = std::ceil(float(1.2 * std::max(T, P))), H2 = std::ceil(float(1.4 * Hb)),
              H3 = std::ceil(float(1.2 * T));
        auto *strip = new BView(BRect(b.left, b.top, b.right, b.top + H1 + H2 + H3), "strip",
                                B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
        strip->SetViewColor(240, 226, 212);
        w->AddChild(strip);
        // Centres a control of height h in its row: a row at 27 that is 35 high puts a button of
        // 25 at 27 + 5 = 32.
        auto top = [](float row, float rowHeight, float h) {
          return row + std::ceil((rowHeight - h) / 2);
        };
        // Moves right as the first row is filled. The widths of 500 below are provisional: each
        // view is shrunk to its preferred size first, and its real right edge then places the next
        // one.
        float x = b.left + M;
        for (const char *label : {"Key:", "Value:"}) {
          auto *text =
              new BStringView(BRect(x, top(0, H1, L), x + 500, top(0, H1, L) + L), label, label);
          text->ResizeToPreferred();
          strip->AddChild(text);
          x = text->Frame().right + M;
          auto *bar = new BMenuBar(BRect(x, top(0, H1, P), x + 500, top(0, H1, P) + P), "bar",
                                   B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_COLUMN, false);
          auto *menu = new BPopUpMenu("menu");
          for (const char *name :
               {"B_INT32_TYPE", "B_INT64_TYPE", "B_FLOAT_TYPE", "B_DOUBLE_TYPE", "B_STRING_TYPE"}) {
            menu->AddItem(new BMenuItem(name, new BMessage(1)));
          }
          menu->ItemAt(3)->SetMarked(true);
          bar->AddItem(menu);
          bar->ResizeToPreferred();
          strip->AddChild(bar);
          x = bar->Frame().right + 2 * M;
        }
        auto *count = new BTextControl(
            BRect(x, top(0, H1, T), x + std::ceil(be_plain_font->StringWidth("MCount: 999999M")),
                  top(0, H1, T) + T),
            "count", "Count:", "123456", NULL, B_FOLLOW_LEFT | B_FOLLOW_TOP,
            B_WILL_DRAW | B_FRAME_EVENTS);
        count->SetEnabled(false);
        count->SetDivider(be_plain_font->StringWidth("Count: "));
        strip->AddChild(count);
        float width = std::ceil(be_plain_font->StringWidth("MFunctionalityM"));
        float left = b.left + M;
        for (const char *label : {"Add", "Delete", "Add Lots", "Test Speed", "Functionality"}) {
          auto *button =
              new BButton(BRect(left, top(H1, H2, Hb), left + width, top(H1, H2, Hb) + Hb), label,
                          label, new BMessage(2));
          strip->AddChild(button);
          // Equal only in the first pass, before left has grown, so "Add" becomes the default
          // button.
          if (left == b.left + M) w->SetDefaultButton(button);
          left += width + M;
        }
        // Three margins are shared out: left, middle and right. With a width of 570 and M = 10
        // each field gets 270, so they start at 10 and 290.
        float half = std::ceil((b.right - b.left - 3 * M) / 2);
        left = b.left + M;
        for (const char *label : {"Key:", "Value:"}) {
          auto *field = new BTextControl(
              BRect(left, top(H1 + H2, H3, T), left + half, top(H1 + H2, H3, T) + T), label, label,
              label[0] == 'K' ? "Some Key" : "Some Value", NULL);
          field->SetDivider(be_plain_font->StringWidth(label) + be_plain_font->StringWidth(" "));
          strip->AddChild(field);
          left += half + M;
        }
        // Starts one below the strip, whose bottom edge is itself part of the strip. The 14 left
        // free at the right and bottom is room for the scroll bars, which lie outside the target.
        auto *tree = new BView(BRect(b.left, H1 + H2 + H3 + 1, b.right - 14, b.bottom - 14), "tree",
                               B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        tree->SetViewColor(230, 230, 255);
        auto *scroll = new BScrollView("scroll", tree, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true,
                                       B_PLAIN_BORDER);
        w->AddChild(scroll);
        scroll->ScrollBar(B_HORIZONTAL)->SetRange(0, 400);
        scroll->ScrollBar(B_HORIZONTAL)->SetProportion(0.6f);
      },
      BRect(30, 30, 600, 300));
  ASSERT_TRUE(window->Settle());
  EXPECT_TRUE(Display().WriteFrameToPng(id, CONTROLS_PICTURE_DIR "/program.png"));
  EXPECT_GT(CountPixels(id, Argb(230, 230, 255)), 20000);
}

}  // namespace
}  // namespace controls_test
