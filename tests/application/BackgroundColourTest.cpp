// The background under the controls: on each pulse every colour component
// moves by its step (1, 2, 3), bouncing between 159 and 255 and holding its
// value on the pulse it turns; the colour goes to the view and to its
// direct children only.

#include "ApplicationTestSupport.h"
#include "application/BackgroundColourView.h"

namespace application_test {
namespace {

struct Colour {
  int red, green, blue;
  bool operator==(const Colour &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Colour &c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

Colour ColourOf(const rgb_color &c) { return {c.red, c.green, c.blue}; }

// The colours of pulses 1 .. count of a fresh view.
std::vector<Colour> Sequence(int count) {
  BackgroundColourView view(BRect(0, 0, 99, 19));
  std::vector<Colour> colours;
  for (int i = 0; i < count; ++i) {
    view.Pulse();
    colours.push_back({view.red, view.green, view.blue});
    EXPECT_EQ(ColourOf(view.ViewColor()), colours.back()) << "pulse " << i + 1;
  }
  return colours;
}

TEST(BackgroundColourViewTest, IsMadeWhiteWithItsThreeSteps) {
  BackgroundColourView view(BRect(0, 0, 569, 93));
  EXPECT_STREQ(view.Name(), "Background View");
  EXPECT_EQ((Colour{view.red, view.green, view.blue}), (Colour{255, 255, 255}));
  EXPECT_EQ((Colour{view.dred, view.dgreen, view.dblue}), (Colour{1, 2, 3}));
  EXPECT_EQ(view.Frame(), BRect(0, 0, 569, 93));
}

TEST(BackgroundColourViewTest, TheFirstPulsesStayWhiteThenStepDown) {
  const std::vector<Colour> colours = Sequence(4);
  EXPECT_EQ(colours, std::vector<Colour>({{255, 255, 255},
                                          {254, 253, 252},
                                          {253, 251, 249},
                                          {252, 249, 246}}));
}

TEST(BackgroundColourViewTest, EachComponentHolds159ForOnePulseAndClimbsBack) {
  const std::vector<Colour> colours = Sequence(200);
  // Pulse n is colours[n - 1]. Red reaches 159 on pulse 97, green (255 -
  // 48 x 2) on pulse 49, blue (255 - 32 x 3) on pulse 33.
  struct Turn {
    const char *name;
    int Colour::*component;
    int reachesAt, step;
  } turns[] = {{"red", &Colour::red, 97, 1},
               {"green", &Colour::green, 49, 2},
               {"blue", &Colour::blue, 33, 3}};
  for (const Turn &turn : turns) {
    SCOPED_TRACE(turn.name);
    EXPECT_EQ(colours[turn.reachesAt - 2].*turn.component, 159 + turn.step);
    EXPECT_EQ(colours[turn.reachesAt - 1].*turn.component, 159);
    EXPECT_EQ(colours[turn.reachesAt].*turn.component, 159);  // held
    EXPECT_EQ(colours[turn.reachesAt + 1].*turn.component, 159 + turn.step);
  }
  for (const Colour &c : colours) {
    for (int v : {c.red, c.green, c.blue}) {
      EXPECT_GE(v, 159);
      EXPECT_LE(v, 255);
    }
  }
}

TEST(BackgroundColourViewTest, RedRepeatsEvery194PulsesGreenEvery98BlueEvery66) {
  const std::vector<Colour> colours = Sequence(2 * 194 + 2);
  struct Period {
    const char *name;
    int Colour::*component;
    size_t period;
  } periods[] = {{"red", &Colour::red, 194}, {"green", &Colour::green, 98},
                 {"blue", &Colour::blue, 66}};
  for (const Period &p : periods) {
    SCOPED_TRACE(p.name);
    for (size_t i = 0; i + p.period < colours.size(); ++i)
      ASSERT_EQ(colours[i].*p.component, colours[i + p.period].*p.component) << "pulse " << i + 1;
    // And no shorter period: the value one pulse on differs somewhere.
    bool differs = false;
    for (size_t i = 0; i + 1 < colours.size(); ++i)
      differs |= colours[i].*p.component != colours[i + 1].*p.component;
    EXPECT_TRUE(differs);
    for (size_t shorter = 1; shorter < p.period; ++shorter) {
      bool same = true;
      for (size_t i = 0; same && i + shorter < colours.size(); ++i)
        same = colours[i].*p.component == colours[i + shorter].*p.component;
      EXPECT_FALSE(same) << "repeats after " << shorter;
    }
  }
}

TEST(BackgroundColourViewTest, OnlyDirectChildrenTakeTheColour) {
  BackgroundColourView view(BRect(0, 0, 199, 49));
  auto *child = new BView(BRect(0, 0, 49, 19), "child", 0, B_WILL_DRAW);
  auto *grandchild = new BView(BRect(0, 0, 9, 9), "grandchild", 0, B_WILL_DRAW);
  grandchild->SetViewColor(10, 20, 30);
  child->AddChild(grandchild);
  view.AddChild(child);
  view.AddChild(new BView(BRect(60, 0, 99, 19), "second child", 0, B_WILL_DRAW));
  view.Pulse();
  view.Pulse();
  EXPECT_EQ(ColourOf(view.ViewColor()), (Colour{254, 253, 252}));
  EXPECT_EQ(ColourOf(child->ViewColor()), (Colour{254, 253, 252}));
  EXPECT_EQ(ColourOf(view.ChildAt(1)->ViewColor()), (Colour{254, 253, 252}));
  EXPECT_EQ(ColourOf(grandchild->ViewColor()), (Colour{10, 20, 30}));

  BackgroundColourView alone(BRect(0, 0, 9, 9));
  alone.Pulse();
  alone.Pulse();
  EXPECT_EQ(ColourOf(alone.ViewColor()), (Colour{254, 253, 252}));
}

class BackgroundInWindowTest : public ApplicationTest {};

// In the window the strip's controls take the colour on screen; the tree
// view, inside the scroll view, keeps its own.
TEST_F(BackgroundInWindowTest, TheStripIsPaintedAndTheTreeViewKeepsItsColour) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  rgb_color treeColour;
  Locked([&] {
    Window()->SetPulseRate(0);  // the test gives the pulses
    treeColour = Window()->m_AVLTreeViewPntr->ViewColor();
    auto *background = dynamic_cast<BackgroundColourView *>(Window()->FindView("Background View"));
    ASSERT_NE(background, nullptr);
    background->red = 201;  // far from every colour the controls draw
    background->green = 181;
    background->blue = 170;
    background->dred = -1;  // falling, whatever pulses came before
    background->dgreen = -2;
    background->dblue = -3;
    background->Pulse();  // (200, 179, 167)
  });
  ASSERT_TRUE(Settle());
  const uint32_t painted = Argb(200, 179, 167);
  // Between two buttons, and in the key label's own area.
  const BRect add = FrameInWindow("Add Button");
  const BRect label = FrameInWindow("Key BStringView");
  EXPECT_EQ(Display().Pixel(WindowId(), int(add.right) + 3, int(add.top) + 5), painted);
  EXPECT_EQ(Display().Pixel(WindowId(), int(label.right) - 1, int(label.top)), painted);
  Locked([&] {
    EXPECT_EQ(ColourOf(Window()->FindView("Add Button")->ViewColor()), (Colour{200, 179, 167}));
    EXPECT_EQ(ColourOf(Window()->m_AVLTreeViewPntr->ViewColor()), ColourOf(treeColour));
  });
  const BRect tree = FrameInWindow("AVLTreeView");
  EXPECT_EQ(Display().Pixel(WindowId(), int(tree.right) - 5, int(tree.bottom) - 5),
            Argb(treeColour.red, treeColour.green, treeColour.blue));
}

}  // namespace
}  // namespace application_test
