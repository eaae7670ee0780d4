// BAlert: layout, the wait in Go(), and the button presses.

#include "platform/interface/Alert.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/app/Invoker.h"
#include "platform/display/Display.h"
#include "platform/interface/AlertView.h"
#include "platform/interface/Button.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/ModalWait.h"

using interface_private::AlertView;
using interface_private::ModalOutcome;
using interface_private::ModalWait;

namespace {

constexpr uint32 kButtonPressed = PLATFORM_FOUR_CHAR('_', 'A', 'B', 'P');
constexpr float kWidth = 310;
constexpr float kMargin = 10;
constexpr float kButtonGap = 8;
constexpr float kUsualButtonWidth = 75;

}  // namespace

BAlert::BAlert(const char *title, const char *text, const char *button0, const char *button1,
               const char *button2, button_width width, alert_type type)
    : BWindow(BRect(100, 100, 100 + kWidth, 200), title, B_MODAL_WINDOW,
              B_NOT_RESIZABLE | B_NOT_CLOSABLE),
      fText(text != NULL ? text : ""),
      fType(type),
      fOutcome(std::make_shared<ModalOutcome>()) {
  const char *labels[] = {button0 != NULL ? button0 : "OK", button1, button2};
  // The first NULL label ends the row, so a button2 after a NULL button1 is dropped. The "OK"
  // fallback guarantees at least one button, which LayOut() relies on when it takes the last one.
  for (int32 i = 0; i < 3; ++i) {
    if (labels[i] == NULL) break;
    auto *message = new BMessage(kButtonPressed);
    message->AddInt32("which", i);
    fButtons.push_back(new BButton(BRect(0, 0, 10, 10), labels[i], labels[i], message));
  }
  LayOut(width);
}

BAlert::~BAlert() {
  delete fInvoker;
  ModalWait::Ended(this, fParentWindow, fOutcome.get());
}

BButton *BAlert::ButtonAt(int32 index) const {
  if (index < 0 || index >= static_cast<int32>(fButtons.size())) return NULL;
  return fButtons[index];
}

// Sizes are settled in two passes, because the widest button is known only after all are measured.
// Labels needing 40 and 90 become 75 and 90 as usual, 90 and 90 from the widest, and stay 40 and
// 90 from the label.
void BAlert::LayOut(button_width width) {
  auto *background = new AlertView(Bounds(), fType, fText);
  AddChild(background);
  float textLeft = AlertView::TextLeft(fType);
  float textHeight = background->WrapText(kWidth - textLeft - kMargin);
  // Button sizes.
  std::vector<float> widths;
  float buttonHeight = 0, widest = 0;
  for (BButton *button : fButtons) {
    float w = 0, h = 0;
    button->GetPreferredSize(&w, &h);
    if (width == B_WIDTH_AS_USUAL) w = std::max(w, kUsualButtonWidth);
    widths.push_back(w);
    widest = std::max(widest, w);
    buttonHeight = std::max(buttonHeight, h);
  }
  if (width == B_WIDTH_FROM_WIDEST) std::fill(widths.begin(), widths.end(), widest);
  // An alert with a type keeps at least 32 for the icon's height: text 20 high puts the buttons at
  // 10 + 32 + 10 = 52.
  float top = kMargin + std::max(textHeight, fType == B_EMPTY_ALERT ? 0.0f : 32.0f) + kMargin;
  // The row ends at the right margin; the buttons are added left to right,
  // so that keyboard navigation runs the way the row reads.
  float rowWidth = kButtonGap * static_cast<float>(fButtons.size() - 1);
  for (float w : widths) rowWidth += w;
  // Two buttons 75 wide make a row of 158, so the first starts from 310 - 10 - 158 = 142 and the
  // second from 225, ending at 300, the right margin.
  float left = kWidth - kMargin - rowWidth;
  for (size_t i = 0; i < fButtons.size(); ++i) {
    BButton *button = fButtons[i];
    button->MoveTo(left + 1, top);
    button->ResizeTo(widths[i] - 1, buttonHeight - 1);
    background->AddChild(button);
    left += widths[i] + kButtonGap;
  }
  ResizeTo(kWidth, top + buttonHeight + kMargin);
  SetDefaultButton(fButtons.back());
  // Navigation starts at the default button: Enter and Space both press it.
  fButtons.back()->MakeFocus(true);
}

int32 BAlert::Go() {
  // Once the alert is shown it may delete itself, so from then on only this local copy is used and
  // no member.
  std::shared_ptr<ModalOutcome> outcome = fOutcome;
  BWindow *caller = ModalWait::CallingWindow(this);
  fParentWindow = ModalWait::PlaceOver(this, caller);
  const status_t shown = ModalWait::ShowAndWait(this, caller, outcome.get());
  if (shown != B_OK) return shown;
  return outcome->index.load();
}

// Both members are set before Show(), since the alert may be answered, and deleted, as soon as it
// runs. After a successful Show() nothing here touches the alert again.
status_t BAlert::Go(BInvoker *invoker) {
  fInvoker = invoker;
  fParentWindow = ModalWait::PlaceOver(this, ModalWait::CallingWindow(this));
  const status_t shown = Show();
  if (shown != B_OK) Quit();  // never ran: deleted at once, with the invoker
  return shown;
}

// The first answer wins; later presses do nothing. The index is stored before the semaphore is
// released, so that a woken Go() finds it, and Quit() comes last because the alert may not outlive
// it.
void BAlert::Press(int32 index) {
  if (index < 0 || index >= static_cast<int32>(fButtons.size())) return;
  if (fOutcome->index.load() >= 0) return;  // already answered
  fOutcome->index.store(index);
  if (fInvoker != NULL && fInvoker->Message() != NULL) {
    // The invoker's own message stays unchanged. Removing any "which" it already carries leaves
    // the button's index as the only value under that name.
    BMessage copy(*fInvoker->Message());
    copy.RemoveName("which");
    copy.AddInt32("which", index);
    fInvoker->Invoke(&copy);
  }
  release_sem(fOutcome->answered);
  Quit();
}

void BAlert::MessageReceived(BMessage *message) {
  if (message->what == kButtonPressed) {
    // A message without the field leaves -1, which Press() refuses.
    int32 which = -1;
    message->FindInt32("which", &which);
    Press(which);
    return;
  }
  BWindow::MessageReceived(message);
}

void BAlert::DispatchMessage(BMessage *message, BHandler *target) {
  if (message->what == B_KEY_DOWN) {
    const char *bytes = NULL;
    // Escape is caught before the focused view can receive it, and only when it is the key's
    // single byte, so longer sequences that begin with the same byte go on to their target.
    if (message->FindString("bytes", &bytes) == B_OK && bytes != NULL && bytes[0] == B_ESCAPE &&
        bytes[1] == '\0') {
      Press(0);
      return;
    }
  }
  BWindow::DispatchMessage(message, target);
}
