// The alert's icon and wrapped text.

#include "platform/interface/AlertView.h"

#include <cmath>

#include "platform/interface/ControlLook.h"

namespace interface_private {

namespace {

constexpr float kIconStrip = 30;  // the darker strip at the left
constexpr float kIconSize = 32;
constexpr float kMargin = 10;

// The length of the UTF-8 sequence starting with `byte`.
size_t SequenceLength(unsigned char byte) {
  // Judged by the lead byte alone: 0xE2 gives 3. A stray continuation byte (0x80 to 0xBF) counts
  // as 1, so a caller stepping through text moves forward.
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
}

}  // namespace

AlertView::AlertView(BRect frame, alert_type type, const std::string &text)
    : BView(frame, "_alert_", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fType(type), fText(text) {
  SetViewColor(PanelColor());
  SetLowColor(PanelColor());
}

AlertView::~AlertView() = default;

float AlertView::TextLeft(alert_type type) {
  // With an icon this is 30 + 16 + 10 + 8 = 64, clear of the icon, which is centred on the strip's
  // right edge. BAlert::LayOut() takes it and a margin of 10 from its width of 310, leaving 236 to
  // wrap to.
  return type == B_EMPTY_ALERT ? kMargin : kIconStrip + kIconSize / 2 + kMargin + 8;
}

// Rebuilds fLines from fText. It has to run before Draw(), which paints only what fLines holds,
// and again if the width changes.
float AlertView::WrapText(float width) {
  fLines.clear();
  size_t start = 0;
  const std::string &text = fText;
  // With <= an empty text, or one that ends in a newline, still gets its last, empty line: "a\n"
  // becomes "a" and "".
  while (start <= text.size()) {
    size_t newline = text.find('\n', start);
    std::string paragraph =
        text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    // Greedy filling: the longest run of words that fits.
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
      size_t space = paragraph.find(' ', at);
      std::string word =
          paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
      // Two spaces in a row yield an empty word, so both survive inside a line, while spaces at
      // the start of a line vanish because the line is still empty.
      std::string candidate = line.empty() ? word : line + " " + word;
      // The first word is taken even when it is too wide, since pushing the empty line before it
      // would leave a blank one; the loop below cuts it.
      if (be_plain_font->StringWidth(candidate.c_str()) <= width || line.empty()) {
        line = candidate;
      } else {
        fLines.push_back(line);
        line = word;
      }
      // A single word wider than the line is cut between characters.
      while (be_plain_font->StringWidth(line.c_str()) > width && line.size() > 1) {
        // Steps over whole UTF-8 sequences until the next one would not fit. At least one is taken
        // even if it is too wide by itself, or the loop would not end. If four letters fit,
        // "abcdefghij" gives "abcd" and "efgh", and "ij" stays in the line for the next word to
        // join.
        size_t cut = 0, next = 0;
        while (next < line.size()) {
          size_t length = SequenceLength(static_cast<unsigned char>(line[next]));
          if (be_plain_font->StringWidth(line.substr(0, next + length).c_str()) > width) break;
          next += length;
        }
        cut = next > 0 ? next : SequenceLength(static_cast<unsigned char>(line[0]));
        fLines.push_back(line.substr(0, cut));
        line = line.substr(cut);
      }
      if (space == std::string::npos) break;
      at = space + 1;
    }
    fLines.push_back(line);
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  return fLines.size() * LineHeight(*be_plain_font);
}

void AlertView::Draw(BRect) {
  BRect bounds = Bounds();
  if (fType != B_EMPTY_ALERT) {
    PushState();
    SetHighColor(tint_color(PanelColor(), B_DARKEN_1_TINT));
    FillRect(BRect(bounds.left, bounds.top, bounds.left + kIconStrip - 1, bounds.bottom));
    PopState();
    // Spans x 14 to 45 and y 10 to 41, so the icon straddles the strip's edge at 30.
    DrawIcon(BRect(kIconStrip - kIconSize / 2, kMargin, kIconStrip + kIconSize / 2 - 1,
                   kMargin + kIconSize - 1));
  }
  font_height height;
  be_plain_font->GetHeight(&height);
  float line = LineHeight(*be_plain_font);
  // DrawString() places text by its baseline, so the first one lies an ascent below the margin.
  float y = kMargin + height.ascent;
  for (const std::string &text : fLines) {
    DrawString(text.c_str(), BPoint(TextLeft(fType), y));
    y += line;
  }
  // A frame of its own, so the alert stands out from the window under it
  // even where no window manager decorates it.
  PushState();
  SetPenSize(1);
  SetHighColor(tint_color(PanelColor(), B_DARKEN_4_TINT));
  // Stroked last: the strip is filled right up to the view's left, top and bottom edges and would
  // paint over it.
  StrokeRect(bounds);
  PopState();
}

void AlertView::DrawIcon(BRect frame) {
  PushState();
  float cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
  float r = frame.Width() / 2;
  switch (fType) {
    case B_STOP_ALERT: {
      // A red octagon with a white bar.
      BPoint points[8];
      for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees and stepping by 45 puts flat sides at the top, bottom, left and
        // right; starting at 0 would stand the octagon on a corner.
        double angle = M_PI / 8 + i * M_PI / 4;
        points[i] = BPoint(cx + r * std::cos(angle), cy + r * std::sin(angle));
      }
      SetHighColor(200, 30, 30);
      FillPolygon(points, 8);
      SetHighColor(90, 0, 0);
      StrokePolygon(points, 8);
      SetHighColor(255, 255, 255);
      FillRect(BRect(cx - r * 0.6f, cy - 3, cx + r * 0.6f, cy + 3));
      break;
    }
    case B_WARNING_ALERT: {
      // A yellow triangle with an exclamation mark.
      BPoint top(cx, frame.top), left(frame.left, frame.bottom), right(frame.right, frame.bottom);
      SetHighColor(250, 200, 20);
      FillTriangle(top, left, right);
      SetHighColor(120, 80, 0);
      StrokeTriangle(top, left, right);
      SetHighColor(0, 0, 0);
      // In a frame from y 10 to 41 the stroke runs from 20 to 31 and the dot below it from 34 to
      // 37.
      FillRect(BRect(cx - 1.5f, frame.top + 10, cx + 1.5f, frame.bottom - 10));
      FillRect(BRect(cx - 1.5f, frame.bottom - 7, cx + 1.5f, frame.bottom - 4));
      break;
    }
    case B_IDEA_ALERT:
      // A light bulb: a yellow globe on a grey base.
      SetHighColor(255, 230, 60);
      FillEllipse(BRect(frame.left + 4, frame.top, frame.right - 4, frame.bottom - 10));
      SetHighColor(140, 110, 0);
      StrokeEllipse(BRect(frame.left + 4, frame.top, frame.right - 4, frame.bottom - 10));
      SetHighColor(120, 120, 120);
      FillRect(BRect(cx - 5, frame.bottom - 9, cx + 5, frame.bottom - 1));
      break;
    case B_INFO_ALERT:
      // A blue disc with a white "i".
      SetHighColor(40, 90, 200);
      FillEllipse(frame);
      SetHighColor(255, 255, 255);
      FillEllipse(BPoint(cx, frame.top + 8), 2.5f, 2.5f);
      FillRect(BRect(cx - 2, frame.top + 13, cx + 2, frame.bottom - 6));
      break;
    // Draw() does not come here for this type, as it has neither strip nor icon.
    case B_EMPTY_ALERT:
      break;
  }
  PopState();
}

}  // namespace interface_private
