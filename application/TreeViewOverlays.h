// What the tree view draws over its plain picture when the user asks for
// it: the tint of a box (Follow Changes' mark, Find's matches), Find's
// search path, each box's balance factor (Show Balance) and a caption in
// the corner of what is shown. With none of them switched on nothing here
// draws, and the picture is the plain one pixel for pixel.
//
// Everything runs in the view's Draw(), on the window's thread with the
// window locked.
#ifndef APPLICATION_TREE_VIEW_OVERLAYS_H
#define APPLICATION_TREE_VIEW_OVERLAYS_H

#include <string>

#include "application/AVLDupTreeRecords.h"
#include "platform/interface/InterfaceKit.h"

class AVLTreeView;
struct LevelItemStruct;

namespace tree_view_overlays {

// Balance factors' badges: -1 blue, 0 grey, +1 red, anything else (never
// in a tree the library keeps) magenta.
extern const rgb_color kBalanceColours[4];

// The larger child's height minus the smaller child's, an absent child
// counting 0.
int BalanceFactor(const AVLDupNodeStruct *NodePntr);
// The badge colour of a balance factor.
rgb_color BalanceColour(int Factor);
// The place of the badge in the box with its top-left at Corner, in picture
// units: right of the first line of text; where boxes are drawn plain (too
// small to read), the box's right half inside its outline, so that it still
// shows.
BRect BalanceBadge(const AVLTreeView &View, BPoint Corner, bool WithText);

// The fill of a box other than the plain yellow; false for a plain box.
bool BoxTint(const AVLTreeView &View, const AVLDupNodeStruct *NodePntr, rgb_color *TintPntr);
// After a box is drawn: its search-path outline and balance badge, the
// badge's text only when WithText.
void DrawBoxOverlay(AVLTreeView &View, const LevelItemStruct *ItemPntr, bool WithText);
// After every box: the caption, if there is one.
void DrawPictureOverlay(AVLTreeView &View);
// Draws the lines of Text (split at '\n') on a white plate in the
// bottom-left corner of what the view shows, at the same size in window pixels
// whatever the zoom.
void DrawCaption(AVLTreeView &View, const std::string &Text);

// MSG_SHOW_BALANCE toggles Show Balance; false for any other message.
bool HandleMessage(AVLTreeView &View, BMessage *MessagePntr);

}  // namespace tree_view_overlays

#endif  // APPLICATION_TREE_VIEW_OVERLAYS_H
