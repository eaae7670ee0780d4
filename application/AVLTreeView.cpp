#include "application/AVLTreeView.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/DisplayErrorMessage.h"
#include "application/MessageCodes.h"
#include "application/PairPicking.h"
#include "application/TidyLayout.h"
#include "application/TreeViewContextMenu.h"
#include "application/TreeViewOverlays.h"
#include "application/TreeViewZoom.h"

namespace {

const char *const kLayoutOutOfMemory = "Ran out of memory while preparing to display tree!";

}  // namespace

AVLTreeView::AVLTreeView(BRect NewBounds)
    : BView(NewBounds, "AVLTreeView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS) {
  m_TreePixelHeight = 400;
  m_TreePixelWidth = 600;
  m_BoxPixelHeight = g_LineOfTextHeight * 3 + 4;
  m_BoxPixelWidth = be_plain_font->StringWidth("MMValue: 123456789MM");
  m_BoxVerticalGapPixelSize = 15;
  m_ScrollViewPntr = NULL;
  SetViewColor(230, 230, 255, 255);
  std::memset(m_LevelLists, 0, sizeof(m_LevelLists));
  m_NumberOfLevels = 0;
}

AVLTreeView::~AVLTreeView() {
  DeallocateLevelLists();
}

// ---------------------------------------------------------------------------
// Layout.
// ---------------------------------------------------------------------------

void AVLTreeView::TreeHasChanged() {
  m_Marks.Forget();  // its node may be gone; an add marks its pair again
  m_Player.TreeChanged();
  m_Find.Refresh(g_TheTree);  // its nodes may be gone; the same lookup again
  BuildLevelLists();
  ResizeScrollBars();
  Invalidate();
}

void AVLTreeView::DeallocateLevelLists() {
  m_NumberOfLevels = 0;
  for (int Level = 0; Level < MAX_LEVELS; Level++) {
    LevelListStruct &List = m_LevelLists[Level];
    LevelItemStruct *ItemPntr = List.head;
    while (ItemPntr != NULL) {
      LevelItemStruct *NextPntr = ItemPntr->next;
      std::memset(static_cast<void *>(ItemPntr), 0, sizeof(LevelItemStruct));
      delete ItemPntr;
      ItemPntr = NextPntr;
    }
    List.head = NULL;
    List.tail = NULL;
    List.count = 0;
    List.gapBetweenBoxesPixelSize = 0;
    List.currentIndex = 0;
  }
}

// Two passes over the tree: the first counts the nodes of every level, which
// fixes the picture's size and each level's gap; the second gives every node
// its box and its link line's far end.
void AVLTreeView::BuildLevelLists() {
  DeallocateLevelLists();
  tree_view_overview::LayoutChanged(*this);
  fLayoutGeneration++;
  if (g_TheTree == NULL) return;  // the picture keeps its previous size
  if (!LayOut(g_TheTree->rootPntr)) {
    // The items placed so far stay, at their places in the full picture.
    DisplayErrorMessage(kLayoutOutOfMemory, 0, NULL);
  }
}

bool AVLTreeView::LayOut(AVLDupNodeStruct *RootPntr) {
  DeallocateLevelLists();
  RecursivelyCountNodesForLevelList(RootPntr, 0);

  int32 LargestCount = 0;
  for (int Level = 0; Level < m_NumberOfLevels; Level++) {
    if (m_LevelLists[Level].count > LargestCount) LargestCount = m_LevelLists[Level].count;
  }

  m_TreePixelHeight = m_NumberOfLevels * (m_BoxPixelHeight + m_BoxVerticalGapPixelSize);
  if (m_TreePixelHeight < 1) m_TreePixelHeight = 1;
  // The tidy layout has the same rows; the places and the width its own.
  if (fTidyLayout) return tidy_layout::PlaceItems(*this, RootPntr);
  m_TreePixelWidth = LargestCount * (m_BoxPixelWidth + 10);
  if (m_TreePixelWidth < 1) m_TreePixelWidth = 1;

  // Each box is centred in one of `count` equal cells spanning the width;
  // the most crowded level gets a gap of exactly 10.
  for (int Level = 0; Level < m_NumberOfLevels; Level++) {
    LevelListStruct &List = m_LevelLists[Level];
    List.gapBetweenBoxesPixelSize = (m_TreePixelWidth - List.count * m_BoxPixelWidth) / List.count;
  }

  BPoint RootAttachPoint(m_TreePixelWidth / 2, 0);
  return RecursivelyPositionLevelListItems(RootPntr, 0, RootAttachPoint);
}

// In order (smaller, node, larger), stopping at level MAX_LEVELS: deeper
// nodes are left out of the picture.
void AVLTreeView::RecursivelyCountNodesForLevelList(AVLDupNodeStruct *CurrentNodePntr,
                                                    int CurrentLevel) {
  if (CurrentNodePntr == NULL || CurrentLevel >= MAX_LEVELS) return;
  RecursivelyCountNodesForLevelList(CurrentNodePntr->smallerChildPntr, CurrentLevel + 1);
  m_LevelLists[CurrentLevel].count++;
  if (m_NumberOfLevels <= CurrentLevel) m_NumberOfLevels = CurrentLevel + 1;
  RecursivelyCountNodesForLevelList(CurrentNodePntr->largerChildPntr, CurrentLevel + 1);
}

// The node's index on its level is taken before its smaller subtree is
// visited, which for the nodes of one level gives the tree's order; its item
// is appended after that subtree's items. The children's attach points lie
// on this box's bottom edge at one and two thirds of its width, reached by
// adding W / 3 twice, exactly as Draw() places the dots they end on.
bool AVLTreeView::RecursivelyPositionLevelListItems(AVLDupNodeStruct *CurrentNodePntr,
                                                    int CurrentLevel,
                                                    BPoint ParentAttachmentPoint) {
  if (CurrentNodePntr == NULL || CurrentLevel >= MAX_LEVELS) return true;

  LevelListStruct &List = m_LevelLists[CurrentLevel];
  float Gap = List.gapBetweenBoxesPixelSize;
  BPoint CurrentLocation(Gap / 2 + List.currentIndex * (m_BoxPixelWidth + Gap),
                         m_BoxVerticalGapPixelSize / 2 +
                             CurrentLevel * (m_BoxPixelHeight + m_BoxVerticalGapPixelSize));
  List.currentIndex++;

  BPoint AttachLocation(CurrentLocation.x + m_BoxPixelWidth / 3,
                        CurrentLocation.y + m_BoxPixelHeight);
  if (!RecursivelyPositionLevelListItems(CurrentNodePntr->smallerChildPntr, CurrentLevel + 1,
                                         AttachLocation)) {
    return false;
  }

  LevelItemStruct *ItemPntr = new (std::nothrow) LevelItemStruct;
  if (ItemPntr == NULL) return false;
  ItemPntr->nodePntr = CurrentNodePntr;
  ItemPntr->next = NULL;
  ItemPntr->location = CurrentLocation;
  ItemPntr->parentAttachPoint = ParentAttachmentPoint;
  if (List.head == NULL) {
    List.head = ItemPntr;
    List.tail = ItemPntr;
  } else {
    List.tail->next = ItemPntr;
    List.tail = ItemPntr;
  }

  AttachLocation.x = AttachLocation.x + m_BoxPixelWidth / 3;
  return RecursivelyPositionLevelListItems(CurrentNodePntr->largerChildPntr, CurrentLevel + 1,
                                           AttachLocation);
}

// ---------------------------------------------------------------------------
// Drawing and scrolling.
// ---------------------------------------------------------------------------

// Draws every laid-out box, whatever the update area: levels from the root
// down, each left to right, so a later box covers lines drawn before it.
void AVLTreeView::Draw(BRect) {
  char TempString[1024];
  const float W = m_BoxPixelWidth;
  const float H = m_BoxPixelHeight;
  const float LineHeight = g_LineOfTextHeight;

  // Zoomed out too far to read text: plain boxes and their links.
  if (!tree_view_zoom::ShowsText(*this)) {
    tree_view_zoom::DrawPlainPicture(*this);
    DrawOverPicture();
    return;
  }

  SetLowColor(255, 255, 0, 255);
  SetPenSize(2);
  for (int Level = 0; Level < m_NumberOfLevels; Level++) {
    for (LevelItemStruct *ItemPntr = m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      const float X = ItemPntr->location.x;
      const float Y = ItemPntr->location.y;
      const AVLDupNodeStruct *NodePntr = ItemPntr->nodePntr;

      BRect BoxRect(X, Y, X + W, Y + H);
      rgb_color Tint;
      const bool Tinted = tree_view_overlays::BoxTint(*this, NodePntr, &Tint);
      if (Tinted) SetLowColor(Tint);
      FillRect(BoxRect, B_SOLID_LOW);
      if (Tinted) SetLowColor(255, 255, 0, 255);
      StrokeRect(BoxRect, B_SOLID_HIGH);

      FillEllipse(BPoint(X + W / 2, Y), 2, 2, B_SOLID_HIGH);
      float DotX = X + W / 3;
      FillEllipse(BPoint(DotX, Y + H), 2, 2, B_SOLID_HIGH);
      DotX = DotX + W / 3;
      FillEllipse(BPoint(DotX, Y + H), 2, 2, B_SOLID_HIGH);

      MovePenTo(X + W / 2, Y);
      StrokeLine(ItemPntr->parentAttachPoint, B_SOLID_HIGH);

      // A conversion that fails writes nothing: the label stands alone.
      MovePenTo(X + 5, Y + LineHeight);
      std::strcpy(TempString, "Key: ");
      size_t Length = std::strlen(TempString);
      AVLDupConvertThingToString(&NodePntr->key, g_TypeForKeys, TempString + Length,
                                 sizeof(TempString) - Length);
      DrawString(TempString);

      MovePenTo(X + 5, Y + 2 * LineHeight);
      std::strcpy(TempString, "Value: ");
      Length = std::strlen(TempString);
      AVLDupConvertThingToString(&NodePntr->value, g_TypeForValues, TempString + Length,
                                 sizeof(TempString) - Length);
      DrawString(TempString);

      MovePenTo(X + 5, Y + 3 * LineHeight);
      std::snprintf(TempString, sizeof(TempString), "Height: %d",
                    static_cast<int>(NodePntr->height));
      DrawString(TempString);
      tree_view_overlays::DrawBoxOverlay(*this, ItemPntr, true);
    }
  }
  DrawOverPicture();
}

void AVLTreeView::DrawOverPicture() {
  tree_view_overlays::DrawPictureOverlay(*this);
  tree_view_overview::Draw(*this);
  tree_view_zoom::DrawZoomShown(*this);
}

BRect AVLTreeView::ShownBox(const LevelItemStruct &Item) const {
  const BPoint Corner = Item.location;
  if (fVerticalStretch == 1) {
    return BRect(Corner.x, Corner.y, Corner.x + m_BoxPixelWidth, Corner.y + m_BoxPixelHeight);
  }
  return BRect(Corner.x, Corner.y * fVerticalStretch, Corner.x + m_BoxPixelWidth,
               (Corner.y + m_BoxPixelHeight) * fVerticalStretch);
}

void AVLTreeView::FrameResized(float, float) {
  ResizeScrollBars();
}

void AVLTreeView::TargetedByScrollView(BScrollView *ScrollViewPntr) {
  m_ScrollViewPntr = ScrollViewPntr;
}

void AVLTreeView::KeyDown(const char *Bytes, int32 NumBytes) {
  if (tree_view_context_menu::HandleKeyDown(*this, Bytes, NumBytes)) return;
  if (tree_change_player::HandleKeyDown(*this, Bytes, NumBytes)) return;
  int32 Modifiers = 0;
  BMessage *CurrentPntr = Window() != NULL ? Window()->CurrentMessage() : NULL;
  if (CurrentPntr != NULL) CurrentPntr->FindInt32("modifiers", &Modifiers);
  if (tree_view_gestures::HandleKeyDown(*this, Bytes, NumBytes, uint32(Modifiers))) return;
  BView::KeyDown(Bytes, NumBytes);
}

// A picture smaller than the visible area gets the range 0..0 alone (the
// proportion and steps stay as they were); otherwise the range covers the
// hidden part, the proportion the visible share, the steps 1 pixel and half
// a page.
static void SetScrollBarForPicture(BScrollBar *ScrollBarPntr, float PictureSize,
                                   float VisibleSize) {
  if (ScrollBarPntr == NULL) return;
  if (PictureSize < VisibleSize) {
    ScrollBarPntr->SetRange(0, 0);
    return;
  }
  ScrollBarPntr->SetRange(0, PictureSize - VisibleSize);
  ScrollBarPntr->SetProportion(VisibleSize / PictureSize);
  ScrollBarPntr->SetSteps(1, VisibleSize / 2);
}

void AVLTreeView::ResizeScrollBars() {
  const float Width = Bounds().Width();
  const float Height = Bounds().Height();
  if (m_ScrollViewPntr == NULL) return;
  SetScrollBarForPicture(m_ScrollViewPntr->ScrollBar(B_HORIZONTAL), m_TreePixelWidth, Width);
  SetScrollBarForPicture(m_ScrollViewPntr->ScrollBar(B_VERTICAL), ShownPictureHeight(), Height);
}

// ---------------------------------------------------------------------------
// Follow Changes and picking a pair.
// ---------------------------------------------------------------------------

void AVLTreeView::SetFollowChanges(bool On) {
  m_Marks.SetFollowChanges(On);
  Invalidate();
}

void AVLTreeView::PairWasAdded(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr) {
  if (!FollowChanges()) return;
  const LevelItemStruct *ItemPntr = FindLaidOutPair(*this, KeyPntr, ValuePntr);
  m_Marks.Mark(ItemPntr);
  ScrollItemIntoSight(this, ItemPntr);
  Invalidate();
}

void AVLTreeView::MessageReceived(BMessage *MessagePntr) {
  if (tree_view_zoom::HandleMessage(*this, MessagePntr)) return;
  if (tree_find::HandleMessage(*this, MessagePntr)) return;
  if (tree_view_overlays::HandleMessage(*this, MessagePntr)) return;
  if (tree_change_player::HandleMessage(*this, MessagePntr)) return;
  switch (MessagePntr->what) {
    case MSG_FOLLOW_CHANGES:
      SetFollowChanges(!FollowChanges());
      return;
    case MSG_TIDY_LAYOUT:
      SetTidyLayout(!fTidyLayout);
      return;
    case MSG_OVERVIEW:
      tree_view_overview::Toggle(*this);
      return;
    case MSG_USE_PAIR: {
      // The box under the point where the menu opened, in the layout the
      // menu was made for; none when the tree changed since.
      BPoint Where;
      int32 Generation = -1;
      if (MessagePntr->FindPoint("where", &Where) == B_OK &&
          MessagePntr->FindInt32("layout", &Generation) == B_OK &&
          Generation == fLayoutGeneration) {
        tree_view_gestures::UsePair(*this, ItemAtPoint(*this, Where));
      }
      return;
    }
    default:
      break;
  }
  BView::MessageReceived(MessagePntr);
}

void AVLTreeView::MouseDown(BPoint Where) {
  if (tree_view_context_menu::HandleMouseDown(*this, Where)) return;
  int32 Buttons = B_PRIMARY_MOUSE_BUTTON, Modifiers = 0, Clicks = 1;
  BMessage *CurrentPntr = Window() != NULL ? Window()->CurrentMessage() : NULL;
  if (CurrentPntr != NULL) {
    CurrentPntr->FindInt32("buttons", &Buttons);
    CurrentPntr->FindInt32("modifiers", &Modifiers);
    CurrentPntr->FindInt32("clicks", &Clicks);
  }
  if (!(Buttons & B_PRIMARY_MOUSE_BUTTON)) return;
  tree_view_gestures::HandleMouseDown(*this, Where, uint32(Modifiers), Clicks);
}

void AVLTreeView::MouseMoved(BPoint Where, uint32, const BMessage *) {
  tree_view_gestures::HandleMouseMoved(*this, Where);
}

void AVLTreeView::MouseUp(BPoint) {
  tree_view_gestures::HandleMouseUp(*this);
}

void AVLTreeView::Pulse() {
  tree_view_zoom::PulseZoomShown(*this);
}

// ---------------------------------------------------------------------------
// Switching the layout.
// ---------------------------------------------------------------------------

namespace {

// The item of the marked pair, else the one whose box's middle is nearest
// the middle of what is shown; NULL without items.
const LevelItemStruct *ItemToKeepInPlace(const AVLTreeView &View) {
  const AVLDupNodeStruct *MarkedPntr = View.m_Marks.MarkedNode();
  const BRect Bounds = View.Bounds();
  const BPoint Middle((Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2);
  const LevelItemStruct *NearestPntr = NULL;
  float NearestDistance = 0;
  for (int Level = 0; Level < View.m_NumberOfLevels; Level++) {
    for (const LevelItemStruct *ItemPntr = View.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      if (MarkedPntr != NULL && ItemPntr->nodePntr == MarkedPntr) return ItemPntr;
      const BRect Box = View.ShownBox(*ItemPntr);
      const float Dx = (Box.left + Box.right) / 2 - Middle.x;
      const float Dy = (Box.top + Box.bottom) / 2 - Middle.y;
      if (NearestPntr == NULL || Dx * Dx + Dy * Dy < NearestDistance) {
        NearestPntr = ItemPntr;
        NearestDistance = Dx * Dx + Dy * Dy;
      }
    }
  }
  return NearestPntr;
}

const LevelItemStruct *ItemOfNode(const AVLTreeView &View, const AVLDupNodeStruct *NodePntr) {
  for (int Level = 0; Level < View.m_NumberOfLevels; Level++) {
    for (const LevelItemStruct *ItemPntr = View.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      if (ItemPntr->nodePntr == NodePntr) return ItemPntr;
    }
  }
  return NULL;
}

}  // namespace

// The tree has not changed, so its nodes, and the marks, stay valid; the
// kept box stays where it was shown, and a marked one is brought into sight.
void AVLTreeView::SetTidyLayout(bool On) {
  if (On == fTidyLayout) return;
  const LevelItemStruct *KeptPntr = ItemToKeepInPlace(*this);
  const AVLDupNodeStruct *KeptNodePntr = KeptPntr != NULL ? KeptPntr->nodePntr : NULL;
  BPoint Offset;
  if (KeptPntr != NULL) Offset = ShownBox(*KeptPntr).LeftTop() - Bounds().LeftTop();
  fTidyLayout = On;
  BuildLevelLists();
  ResizeScrollBars();
  const LevelItemStruct *NowPntr = KeptNodePntr != NULL ? ItemOfNode(*this, KeptNodePntr) : NULL;
  if (NowPntr != NULL) {
    tree_view_zoom::ScrollWithinPicture(*this, ShownBox(*NowPntr).LeftTop() - Offset);
    if (NowPntr->nodePntr == m_Marks.MarkedNode()) ScrollItemIntoSight(this, NowPntr);
  } else {
    tree_view_zoom::ScrollWithinPicture(*this, Bounds().LeftTop());
  }
  Invalidate();
}
