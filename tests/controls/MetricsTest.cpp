// Control metrics measured the way a program lays out its window: a
// temporary control framed to the window's bounds is added, asked for its
// preferred height, removed and deleted.

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

class MetricsTest : public ControlsTest {
 protected:
  float Measure(BView *view) {
    float height = 0;
    Locked([&] {
      window->AddChild(view);
      view->GetPreferredSize(NULL, &height);
      window->RemoveChild(view);
    });
    delete view;
    return height;
  }
};

TEST_F(MetricsTest, TemporaryControlsReportHeightsThatFitTheFont) {
  Open([](BWindow *) {});
  BRect bounds = window->Bounds();
  const uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
  const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
  const char *name = "Temp My Test";
  float line = 0;
  {
    font_height height;
    be_plain_font->GetHeight(&height);
    line = height.ascent + height.descent + height.leading;
  }
  float button = Measure(new BButton(bounds, name, name, NULL, mode, flags));
  float text = Measure(new BTextControl(bounds, name, name, name, NULL, mode, flags));
  float check = Measure(new BCheckBox(bounds, name, name, NULL, mode, flags));
  float radio = Measure(new BRadioButton(bounds, name, name, NULL, mode, flags));
  auto *bar = new BMenuBar(bounds, name);
  auto *menu = new BPopUpMenu(name);
  menu->AddItem(new BMenuItem(name, NULL));
  bar->AddItem(menu);
  float popUp = Measure(bar);
  for (float height : {button, text, check, radio, popUp}) {
    EXPECT_GE(height, line);
    EXPECT_LE(height, 2 * line);
  }
  // Buttons are the tallest: their face has the most padding.
  EXPECT_GT(button, text);
  EXPECT_EQ(window->CountChildren(), 0);
}

}  // namespace
}  // namespace controls_test
