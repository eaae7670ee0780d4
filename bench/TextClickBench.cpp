// What a click costs in a long one-line text: finding the cursor position
// under the pointer, and a click in a text field as a whole, for texts of
// 1,000 to 1,000,000 characters.
//
// The text is words of Latin script with a Hebrew and an Arabic word now
// and then (so that the line holds runs of both directions), cut to the
// length. Two tables, each figure the median and the fastest of a few
// runs, in milliseconds:
//
// The hit test alone, on the text laid out in the plain font:
//   layout   laying the text out and finding its cursor positions, once
//            (later runs would find the layout kept);
//   nearest  TextLayout::OffsetAt(): the stop whose caret is nearest to a
//            point in the middle of the line, in one pass;
//   each     the same answer found by asking for every stop's caret on its
//            own, as hit-testing once did: quadratic, so measured only
//            while it is predicted to take under half a minute.
//
// The field, on the memory display, 300 pixels wide in a window of the
// toolkit's own; the time from the input reaching the window until the
// window has handled it and drawn the field again:
//   set      BTextControl::SetText() with the window locked (lays the text
//            out and finds its cursor positions, as a paste does);
//   click    a press and release in the middle of the field;
//   drag     one step of a drag: the pointer moved with the button held;
//   double   a double click (selects a word).
// A text longer than the field holds is cut by SetText(); such a length
// is marked and its figures are those of the text the field kept.
//
// Each figure stops after its first run once that run has taken over a
// second, and the field's table ends after a length whose click took over
// LIMIT seconds (10, or the argument after --limit).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"
#include "platform/interface/TextLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32 kSync = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');
constexpr bigtime_t kTimeout = 3600LL * 1000000;  // an hour: old builds are that slow
constexpr int kRuns = 7;
constexpr double kLongRunMs = 1000;

class BenchWindow : public BWindow {
 public:
  BenchWindow()
      : BWindow(BRect(100, 100, 439, 159), "Text Click Bench", B_TITLED_WINDOW, 0),
        fSynced(create_sem(0, "synced")) {
    field = new BTextControl(BRect(10, 10, 309, 31), "field", "Text:", "", NULL);
    AddChild(field);
  }
  ~BenchWindow() override { delete_sem(fSynced); }

  // Returns once every message posted before has been handled, the
  // redraws they asked for included.
  bool Settle() {
    for (int round = 0; round < 2; ++round) {
      if (PostMessage(kSync) != B_OK) return false;
      if (acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kTimeout) != B_OK) return false;
    }
    return true;
  }

  void MessageReceived(BMessage *message) override {
    if (message->what == kSync) {
      release_sem(fSynced);
      return;
    }
    BWindow::MessageReceived(message);
  }

  BTextControl *field = nullptr;  // owned by the window

 private:
  sem_id fSynced;
};

// Words of Latin script, with a Hebrew and an Arabic word among them,
// cut to `characters` code points (never inside one).
std::string MixedText(int32 characters) {
  const char *const words[] = {"lorem",
                               "ipsum",
                               "dolor",
                               "sit",
                               "amet",
                               "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",  // shalom
                               "consectetur",
                               "adipiscing",
                               "elit",
                               "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"};  // salaam
  std::string text;
  int32 count = 0;
  for (size_t word = 0; count < characters; ++word) {
    std::string next = std::string(words[word % (sizeof words / sizeof *words)]) + " ";
    for (size_t i = 0; i < next.size() && count < characters;) {
      size_t length = 1;
      const auto lead = static_cast<unsigned char>(next[i]);
      if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      text.append(next, i, length);
      i += length;
      ++count;
    }
  }
  return text;
}

double Milliseconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Figures {
  double median = std::nan(""), fastest = std::nan("");
};

// Runs `action` up to kRuns times, fewer when a run is slow.
Figures Time(const std::function<bool()> &action) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    if (!action()) break;
    times.push_back(Milliseconds(start, Clock::now()));
    if (times.back() > kLongRunMs) break;
  }
  Figures figures;
  if (times.empty()) return figures;
  std::sort(times.begin(), times.end());
  figures.median = times[times.size() / 2];
  figures.fastest = times.front();
  return figures;
}

using interface_private::TextLayout;

// The stop whose caret is nearest to `x`, every caret asked on its own.
int32 NearestOfEachCaret(const std::string &text, const std::vector<int32> &stops, float x) {
  int32 best = 0;
  float bestDistance = INFINITY;
  for (int32 stop : stops) {
    const float distance = std::fabs(TextLayout::CaretX(*be_plain_font, text, stop) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = stop;
    }
  }
  return best;
}

// One row of the hit test's table. *eachMs: the figure of the slow way,
// NaN when it was left out (`measureEach` false).
void MeasureHitTest(int32 characters, bool measureEach, double *eachMs) {
  const std::string text = MixedText(characters);
  const Clock::time_point start = Clock::now();
  const interface_private::TextStops stops = TextLayout::Stops(*be_plain_font, text);
  const double layoutMs = Milliseconds(start, Clock::now());
  const float middle = TextLayout::Width(*be_plain_font, text) / 2;
  int32 found = 0, foundEach = -1;
  const Figures nearest = Time([&] {
    found = TextLayout::OffsetAt(*be_plain_font, text, stops.cursor, middle);
    return true;
  });
  Figures each;
  if (measureEach) {
    each = Time([&] {
      foundEach = NearestOfEachCaret(text, stops.cursor, middle);
      return true;
    });
  }
  std::printf("%10d %10.2f %10.3f %10.3f", characters, layoutMs, nearest.median, nearest.fastest);
  if (measureEach) {
    std::printf(" %10.2f %10.2f%s\n", each.median, each.fastest,
                foundEach == found ? "" : "  (answers differ)");
  } else {
    std::printf(" %21s\n", "(left out)");
  }
  std::fflush(stdout);
  *eachMs = each.median;
}

class Bench {
 public:
  Bench(display::MemoryDisplay &screen, BenchWindow *window)
      : fScreen(screen), fWindow(window), fId(screen.FindWindow(window->Title())) {}

  // One row of the table; false when the window stopped answering. Sets
  // *clickMs to the click's median.
  bool Measure(int32 characters, double *clickMs) {
    const std::string text = MixedText(characters);
    int32 kept = 0;
    const Figures set = Time([&] {
      if (!fWindow->Lock()) return false;
      fWindow->field->SetText(text.c_str());
      kept = static_cast<int32>(std::strlen(fWindow->field->Text()));
      fWindow->Unlock();
      return fWindow->Settle();
    });
    BPoint middle, left, right;
    if (!fWindow->Lock()) return false;
    BTextControl *field = fWindow->field;
    const BRect frame = field->Frame();
    const float textLeft = frame.left + field->Divider() + 6;
    middle = BPoint(std::floor((textLeft + frame.right) / 2), std::floor(frame.top + 11));
    left = BPoint(textLeft + 20, middle.y);
    right = BPoint(frame.right - 20, middle.y);
    fWindow->Unlock();

    const Figures click = Time([&] {
      fScreen.InjectMouseDown(fId, middle.x, middle.y, display::kButtonPrimary, 1);
      fScreen.InjectMouseUp(fId, middle.x, middle.y);
      return fWindow->Settle();
    });
    fScreen.InjectMouseDown(fId, left.x, left.y, display::kButtonPrimary, 1);
    int step = 0;
    const Figures drag = Time([&] {
      const BPoint to = ++step % 2 == 1 ? right : left;
      fScreen.InjectMouseMoved(fId, to.x, to.y, display::kButtonPrimary);
      return fWindow->Settle();
    });
    fScreen.InjectMouseUp(fId, left.x, left.y);
    // Far enough in time from the press before it, each is a double click
    // of its own: the display says so through its click count.
    const Figures twice = Time([&] {
      fScreen.InjectMouseDown(fId, middle.x, middle.y, display::kButtonPrimary, 2);
      fScreen.InjectMouseUp(fId, middle.x, middle.y);
      return fWindow->Settle();
    });
    const bool cut = kept < static_cast<int32>(text.size());
    std::printf("%9d%c %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n", characters,
                cut ? '*' : ' ', set.median, set.fastest, click.median, click.fastest, drag.median,
                drag.fastest, twice.median, twice.fastest);
    std::fflush(stdout);
    *clickMs = click.median;
    return !std::isnan(click.median);
  }

 private:
  display::MemoryDisplay &fScreen;
  BenchWindow *fWindow;
  display::WindowId fId;
};

}  // namespace

// Arguments: the lengths to measure (default 1000 10000 100000 1000000),
// then, after "--limit", the seconds a click may take before longer texts
// are left out.
int main(int argc, char **argv) {
  std::vector<int32> lengths;
  double limitSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
      limitSeconds = std::atof(argv[++i]);
    } else {
      lengths.push_back(static_cast<int32>(std::atol(argv[i])));
    }
  }
  if (lengths.empty()) lengths = {1000, 10000, 100000, 1000000};

  auto memory = std::make_unique<display::MemoryDisplay>();
  display::MemoryDisplay &screen = *memory;
  display::Display::Install(std::move(memory));

  std::printf("Finding the cursor position nearest to a point in the middle of a line of\n");
  std::printf("mixed Latin, Hebrew and Arabic words. Milliseconds: median, fastest.\n\n");
  std::printf("%10s %10s %21s %21s\n", "characters", "layout", "nearest", "each caret");
  TextLayout::Stops(*be_plain_font, MixedText(100));  // the fonts load once, before any figure
  double eachMs = std::nan("");
  int32 previous = 0;
  for (int32 length : lengths) {
    if (length < 1) return 1;
    // Quadratic: a tenth of the length takes a hundredth of the time.
    const double ratio = previous > 0 ? double(length) / previous : 1;
    const bool measureEach =
        previous == 0 || (!std::isnan(eachMs) && eachMs * ratio * ratio < 30000);
    MeasureHitTest(length, measureEach, &eachMs);
    previous = length;
  }

  int status = 0;
  {
    auto *window = new BenchWindow;
    const display::WindowId id = screen.FindWindow(window->Title());
    window->Show();
    if (!screen.WaitForFrameCount(id, 0, kTimeout)) return 1;
    std::printf("\nA click in a one-line text field holding such a line, until the window has\n");
    std::printf("handled it and drawn the field. Milliseconds: median, fastest. * the field\n");
    std::printf("kept less than the whole text.\n\n");
    std::printf("%10s %21s %21s %21s %21s\n", "characters", "set text", "click", "drag step",
                "double click");
    Bench bench(screen, window);
    for (int32 length : lengths) {
      double clickMs = 0;
      if (!bench.Measure(length, &clickMs)) {
        status = 1;
        break;
      }
      if (clickMs > limitSeconds * 1000) {
        std::printf("(longer texts left out: a click took over %.0f s)\n", limitSeconds);
        break;
      }
    }
    if (window->Lock()) window->Quit();
    while (screen.FindWindow("Text Click Bench") != 0) snooze(1000);
  }
  display::Display::Reset();
  return status;
}
