#include "platform/demo/DemoWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/AppKit.h"
#include "platform/demo/GridView.h"
#include "platform/demo/PulseView.h"
#include "platform/demo/ShapesView.h"

using namespace demo_layout;

namespace {

enum : uint32 {
  kShapeChosen = PLATFORM_FOUR_CHAR('S', 'h', 'p', 'e'),     // "index": the shape
  kColourChosen = PLATFORM_FOUR_CHAR('C', 'l', 'o', 'r'),    // "colour": of the palette
  kOutlineToggled = PLATFORM_FOUR_CHAR('O', 'u', 't', 'l'),  // "be:value": on or off
  kShowCaption = PLATFORM_FOUR_CHAR('S', 'h', 'o', 'w'),
  kAskQuestion = PLATFORM_FOUR_CHAR('A', 's', 'k', ' '),
};

constexpr const char *kAnswers[] = {"No", "Maybe", "Yes"};

// Gives an attached view its preferred height, centred in `row` (window
// coordinates, which are the panel's), and, with fitWidth, its preferred
// width; else the row's width.
void PlaceInRow(BView *view, BRect row, bool fitWidth = false) {
  float width = row.Width(), height = row.Height();
  view->GetPreferredSize(fitWidth ? &width : NULL, &height);
  height = std::min(height, row.Height());
  view->MoveTo(row.left, row.top + std::floor((row.Height() - height) / 2));
  view->ResizeTo(width, height);
}

}  // namespace

DemoWindow::DemoWindow() : BWindow(InitialFrame(), "Platform Demo", B_TITLED_WINDOW, 0) {
  SetSizeLimits(kMinimumWidth - 1, 4000, kMinimumHeight - 1, 4000);
  // The panel owns every view; the window owns the panel.
  BView *panel = new BView(Bounds(), "Panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  panel->SetViewColor(kPanelGrey);
  AddChild(panel);
  AddMenuBar(panel);
  AddShapeField(panel);
  AddColourButtons(panel);
  AddCaptionAndButtons(panel);
  fShapes = new ShapesView(DrawingFrame());
  panel->AddChild(fShapes);
  AddGridAndStatus(panel);
  fCaption->MakeFocus(true);
}

// A row of menus across the top: "Demo" opens the alert, as "Ask…" does,
// or quits.
void DemoWindow::AddMenuBar(BView *panel) {
  BMenuBar *bar = new BMenuBar(MenuBarFrame(), "MenuBar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                               B_ITEMS_IN_ROW, false);
  BMenu *menu = new BMenu(kDemoMenuName);
  menu->AddItem(new BMenuItem(kAskItemLabel, new BMessage(kAskQuestion)));
  menu->AddSeparatorItem();
  menu->AddItem(new BMenuItem(kQuitItemLabel, new BMessage(B_QUIT_REQUESTED)));
  bar->AddItem(menu);
  panel->AddChild(bar);
}

// "Shape:" and a choice field: a menu bar holding one pop-up menu in radio
// mode, which names the field after the marked shape.
void DemoWindow::AddShapeField(BView *panel) {
  const BRect row = RowFrame(kShapeRow);
  BStringView *label = new BStringView(
      BRect(row.left, row.top, row.left + kLabelWidth - 1, row.bottom), "ShapeLabel", "Shape:");
  panel->AddChild(label);
  BPopUpMenu *menu = new BPopUpMenu("Shape");
  for (int32 i = 0; i < kShapeCount; ++i) {
    BMessage *message = new BMessage(kShapeChosen);
    menu->AddItem(new BMenuItem(kShapeNames[i], message));
  }
  menu->ItemAt(0)->SetMarked(true);
  const BRect fieldRow(row.left + kLabelWidth, row.top, row.right, row.bottom);
  BMenuBar *field =
      new BMenuBar(fieldRow, "ShapeField", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_COLUMN, false);
  field->AddItem(menu);
  panel->AddChild(field);
  PlaceInRow(field, fieldRow, true);
}

// Three radio buttons in a group view of their own, so that they form one
// group; red is on at first.
void DemoWindow::AddColourButtons(BView *panel) {
  const BRect first = RowFrame(kRedRow);
  const BRect groupFrame(first.left, first.top, first.right, RowFrame(kBlueRow).bottom);
  BView *group = new BView(groupFrame, "Colours", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
  group->SetViewColor(kPanelGrey);
  panel->AddChild(group);
  for (int32 i = 0; i < kPaletteCount; ++i) {
    BMessage *message = new BMessage(kColourChosen);
    message->AddInt32("colour", i);
    BRect row = RowFrame(kRedRow + i).OffsetByCopy(-groupFrame.left, -groupFrame.top);
    BRadioButton *radio = new BRadioButton(row, kPaletteNames[i], kPaletteNames[i], message);
    group->AddChild(radio);
    PlaceInRow(radio, row);
    if (i == 0) radio->SetValue(B_CONTROL_ON);
  }
  BCheckBox *outline =
      new BCheckBox(RowFrame(kOutlineRow), "Outline", "Outline", new BMessage(kOutlineToggled));
  panel->AddChild(outline);
  PlaceInRow(outline, RowFrame(kOutlineRow));
}

// The caption field has no message of its own, so Enter in it goes on to
// the default button, "Show", as a click on "Show" does.
void DemoWindow::AddCaptionAndButtons(BView *panel) {
  fCaption = new BTextControl(RowFrame(kCaptionRow), "Caption", "Caption:", "", NULL);
  panel->AddChild(fCaption);
  PlaceInRow(fCaption, RowFrame(kCaptionRow));
  fCaption->SetDivider(kLabelWidth);

  BButton *show = new BButton(ShowButtonFrame(), "Show", "Show", new BMessage(kShowCaption));
  panel->AddChild(show);
  PlaceInRow(show, ShowButtonFrame());
  SetDefaultButton(show);
  BButton *ask = new BButton(AskButtonFrame(), "Ask", "Ask…", new BMessage(kAskQuestion));
  panel->AddChild(ask);
  PlaceInRow(ask, AskButtonFrame());

  fAnswer = new BStringView(RowFrame(kAnswerRow), "Answer", "Answer: none yet");
  panel->AddChild(fAnswer);
}

void DemoWindow::AddGridAndStatus(BView *panel) {
  const BRect outer = ScrollFrame();
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  BRect inner = outer.InsetByCopy(border, border);
  inner.right -= B_V_SCROLL_BAR_WIDTH;
  inner.bottom -= B_H_SCROLL_BAR_HEIGHT;
  panel->AddChild(new BScrollView("GridScroll", new GridView(inner), B_FOLLOW_ALL_SIDES, 0, true,
                                  true, B_FANCY_BORDER));

  fStatus = new BStringView(StatusFrame(), "Status",
                            "Pick a shape and a colour, type a caption, scroll the grid.",
                            B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
  panel->AddChild(fStatus);
  panel->AddChild(new PulseView(PulseFrame()));
}

bool DemoWindow::QuitRequested() {
  be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}

void DemoWindow::MessageReceived(BMessage *message) {
  switch (message->what) {
    case kShapeChosen: {
      int32 shape = 0;
      message->FindInt32("index", &shape);
      fShapes->SetShape(shape);
      if (shape >= 0 && shape < kShapeCount) Report(std::string("Shape: ") + kShapeNames[shape]);
      break;
    }
    case kColourChosen: {
      int32 colour = 0;
      message->FindInt32("colour", &colour);
      fShapes->SetColour(colour);
      if (colour >= 0 && colour < kPaletteCount) {
        Report(std::string("Colour: ") + kPaletteNames[colour]);
      }
      break;
    }
    case kOutlineToggled: {
      int32 value = B_CONTROL_OFF;
      message->FindInt32("be:value", &value);
      fShapes->SetOutlined(value == B_CONTROL_ON);
      Report(value == B_CONTROL_ON ? "Outline: on" : "Outline: off");
      break;
    }
    case kShowCaption:
      ShowCaption();
      break;
    case kAskQuestion:
      AskQuestion();
      break;
    default:
      BWindow::MessageReceived(message);
  }
}

void DemoWindow::ShowCaption() {
  fShapes->SetCaption(fCaption->Text());
  Report(std::string("Caption: ") + fCaption->Text());
}

// Go() waits here, on the window's thread, while the window keeps
// redrawing; the alert deletes itself.
void DemoWindow::AskQuestion() {
  BAlert *alert = new BAlert("Demo Question", "Do you like what the platform draws?", kAnswers[0],
                             kAnswers[1], kAnswers[2], B_WIDTH_AS_USUAL, B_IDEA_ALERT);
  const int32 answer = alert->Go();
  std::string line = "Answer: " + std::to_string(answer);
  if (answer >= 0 && answer < 3) {
    line += " (";
    line += kAnswers[answer];
    line += ")";
  }
  fAnswer->SetText(line.c_str());
  Report(line);
}

void DemoWindow::Report(const std::string &line) {
  fStatus->SetText(line.c_str());
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}
