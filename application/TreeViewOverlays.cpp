#include "application/TreeViewOverlays.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"

namespace tree_view_overlays {

const rgb_color kBalanceColours[4] = {
    {110, 160, 255, 255},  // -1: the smaller side is higher
    {200, 200, 200, 255},  // 0
    {255, 120, 120, 255},  // +1: the larger side is higher
    {230, 60, 230, 255},   // out of balance
};

namespace {

constexpr float kCaptionMargin = 6;   // window pixels from the view's corner
constexpr float kCaptionPadding = 4;  // window pixels around the text

uint32 HeightOf(const AVLDupNodeStruct *NodePntr) {
  return NodePntr != NULL ? NodePntr->height : 0;
}

// Around the box as shown (stretched where the fit stretches the picture).
void DrawPathOutline(AVLTreeView &View, BRect Box) {
  const float Out = 3;
  View.PushState();
  View.SetHighColor(TreeFind::kPathColour);
  View.SetPenSize(3);
  View.StrokeRect(BRect(Box.left - Out, Box.top - Out, Box.right + Out, Box.bottom + Out));
  View.PopState();
}

void DrawBalanceBadge(AVLTreeView &View, const LevelItemStruct *ItemPntr, bool WithText) {
  const int Factor = BalanceFactor(ItemPntr->nodePntr);
  const BRect Badge = BalanceBadge(View, ItemPntr->location, WithText);
  View.PushState();
  View.SetHighColor(BalanceColour(Factor));
  if (WithText) {
    View.FillRoundRect(Badge, 3, 3);
  } else {
    View.FillRect(Badge);
  }
  if (WithText) {
    char Text[16];
    std::snprintf(Text, sizeof(Text), Factor > 0 ? "+%d" : "%d", Factor);
    View.SetHighColor(0, 0, 0, 255);
    View.SetLowColor(BalanceColour(Factor));
    const float TextWidth = View.StringWidth(Text);
    font_height Height;
    View.GetFontHeight(&Height);
    View.DrawString(Text, BPoint((Badge.left + Badge.right - TextWidth) / 2,
                                 Badge.bottom - 1 - Height.descent));
  }
  View.PopState();
}

}  // namespace

int BalanceFactor(const AVLDupNodeStruct *NodePntr) {
  return static_cast<int>(HeightOf(NodePntr->largerChildPntr)) -
         static_cast<int>(HeightOf(NodePntr->smallerChildPntr));
}

rgb_color BalanceColour(int Factor) {
  if (Factor < -1 || Factor > 1) return kBalanceColours[3];
  return kBalanceColours[Factor + 1];
}

BRect BalanceBadge(const AVLTreeView &View, BPoint Corner, bool WithText) {
  if (!WithText) {  // the right half of the box as shown
    const float Stretch = View.fVerticalStretch;
    return BRect(Corner.x + View.m_BoxPixelWidth / 2, Corner.y * Stretch + 2,
                 Corner.x + View.m_BoxPixelWidth - 2,
                 (Corner.y + View.m_BoxPixelHeight) * Stretch - 2);
  }
  const float Width = View.StringWidth("+1") + 8;
  const float Right = Corner.x + View.m_BoxPixelWidth - 4;
  const float Top = Corner.y + 4;
  return BRect(Right - Width, Top, Right, Top + g_LineOfTextHeight - 2);
}

bool BoxTint(const AVLTreeView &View, const AVLDupNodeStruct *NodePntr, rgb_color *TintPntr) {
  if (View.m_Player.Tint(NodePntr, TintPntr)) return true;
  if (View.m_Find.Current() == NodePntr && NodePntr != NULL) {
    *TintPntr = TreeFind::kCurrentMatchColour;
  } else if (View.m_Find.IsMatch(NodePntr)) {
    *TintPntr = TreeFind::kMatchColour;
  } else if (View.m_Marks.IsMarked(NodePntr)) {
    *TintPntr = TreeViewMarks::kMarkedBoxColour;
  } else {
    return false;
  }
  return true;
}

void DrawBoxOverlay(AVLTreeView &View, const LevelItemStruct *ItemPntr, bool WithText) {
  if (View.m_Find.OnPath(ItemPntr->nodePntr)) DrawPathOutline(View, View.ShownBox(*ItemPntr));
  if (View.m_ShowBalance) DrawBalanceBadge(View, ItemPntr, WithText);
}

void DrawPictureOverlay(AVLTreeView &View) {
  const std::string StepsCaption = View.m_Player.Caption();
  if (!StepsCaption.empty()) {
    DrawCaption(View, StepsCaption);
  } else if (View.m_Find.Active()) {
    DrawCaption(View, View.m_Find.Caption());
  }
}

void DrawCaption(AVLTreeView &View, const std::string &Text) {
  std::vector<std::string> Lines;
  for (size_t Start = 0;;) {
    const size_t End = Text.find('\n', Start);
    Lines.push_back(Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  View.PushState();
  // Sizes in window pixels divided by the scale: the caption keeps its size
  // at every zoom.
  const float Unit = 1 / View.Scale();
  BFont Font;
  View.GetFont(&Font);
  View.SetFontSize(Font.Size() * Unit);
  font_height Height;
  View.GetFontHeight(&Height);
  const float LineHeight = Height.ascent + Height.descent + Height.leading;
  float Widest = 0;
  for (const std::string &Line : Lines) Widest = std::max(Widest, View.StringWidth(Line.c_str()));
  // The bottom-left corner: a tree grows down from the top's middle, so
  // that corner is the last it fills.
  const float Padding = kCaptionPadding * Unit;
  const float PlateHeight = Lines.size() * LineHeight + 2 * Padding;
  const BPoint Corner(View.Bounds().left + kCaptionMargin * Unit,
                      View.Bounds().bottom - kCaptionMargin * Unit - PlateHeight);
  const BRect Plate(Corner.x, Corner.y, Corner.x + Widest + 2 * Padding, Corner.y + PlateHeight);
  View.SetHighColor(255, 255, 255, 255);
  View.FillRect(Plate);
  View.SetHighColor(90, 90, 90, 255);
  View.SetPenSize(Unit);
  View.StrokeRect(Plate);
  View.SetHighColor(0, 0, 0, 255);
  View.SetLowColor(255, 255, 255, 255);
  for (size_t i = 0; i < Lines.size(); i++) {
    View.DrawString(Lines[i].c_str(), BPoint(Corner.x + Padding,
                                             Corner.y + Padding + i * LineHeight + Height.ascent));
  }
  View.PopState();
}

bool HandleMessage(AVLTreeView &View, BMessage *MessagePntr) {
  if (MessagePntr->what != MSG_SHOW_BALANCE) return false;
  View.m_ShowBalance = !View.m_ShowBalance;
  View.Invalidate();
  return true;
}

}  // namespace tree_view_overlays
