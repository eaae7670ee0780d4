// BView: a rectangle of a window that draws itself and takes input.
//
// Views form a tree. A parent owns its children: deleting or (through its
// window) quitting a view deletes every child still attached to it;
// RemoveChild() hands ownership back to the caller. A window owns a root
// view that holds the views given to BWindow::AddChild().
//
// Coordinates. Frame() is in the parent's coordinates; Bounds() is in the
// view's own and starts at the scroll position. Rect edges are inclusive
// and pixel centres sit on whole coordinates, so a view framed (0, 0, 99,
// 49) covers 100 x 50 pixels.
//
// Locking: once a view belongs to a window every call must be made with the
// window locked (its hooks are called on the window's thread, locked). A
// view that is not attached may be used by one thread at a time.
//
// Drawing. Before Draw() the view's area is filled with its view colour
// (unless that is B_TRANSPARENT_COLOR). Drawing is clipped to the part of
// the view its parents leave visible, and inside an update also to the area
// being redrawn. Drawing calls made outside Draw() paint the window's image
// directly and are shown when the current message is done. Pixel rules:
// - A coordinate names the pixel whose centre is nearest to it; a
//   coordinate half way between two pixels names the right or lower one.
// - FillRect(r) paints exactly the pixels of r: its edges, at pixel centres
//   or not, are moved to the nearest pixel edges (halves right and down),
//   so its edges are never blended; a rectangle of any size paints at
//   least one pixel.
// - StrokeRect(r) paints a ring of PenSize() pixels inside r: with pen 1 the
//   outer ring of r's pixels, with pen 2 the outer two rings; r's pixels and
//   no others, so FillRect(r) then StrokeRect(r) covers r exactly.
// - Ellipses and round rectangles fill the same pixel area as FillRect;
//   their strokes lie inside it, PenSize() wide.
// - Lines join pixel centres, PenSize() wide, and include both end points.
//   A line of a whole number of pixels covers whole pixels: the pen is a
//   square of that many pixels around each point of the line's pixels. An
//   odd width w covers the pixel it is drawn at and (w - 1) / 2 on each
//   side; an even width covers w / 2 - 1 pixels before it and w / 2 from
//   it on: a 1-pixel line at row y is row y, a 2-pixel line rows y and
//   y + 1, a 2-pixel vertical line at column x columns x and x + 1. Other
//   widths are blended at their edges.
// - DrawString(text, p) puts the text's baseline on pixel row p.y and its
//   origin on the left edge of pixel column p.x, then advances the pen by
//   StringWidth(text).
#ifndef PLATFORM_INTERFACE_VIEW_H
#define PLATFORM_INTERFACE_VIEW_H

#include <functional>
#include <vector>

#include "platform/app/Handler.h"
#include "platform/interface/Font.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Patterns.h"
#include "platform/interface/ViewTransform.h"
#include "platform/support/GraphicsDefs.h"
#include "platform/support/Point.h"
#include "platform/support/Rect.h"

// cairo's own names for its context and region types.
typedef struct _cairo cairo_t;
typedef struct _cairo_region cairo_region_t;

class BMessage;
class BScrollBar;
class BScrollView;
class BWindow;

namespace interface_private {
class Painter;
}  // namespace interface_private

class BView : public BHandler {
 public:
  BView(BRect frame, const char *name, uint32 resizingMode, uint32 flags);
  // Deletes the children. A view must be removed from its parent before it
  // is deleted by anyone but that parent.
  ~BView() override;

  // View tree.
  // Adds `child` (which must have no parent) before `before`, or last when
  // `before` is NULL or not a child of this view. The view takes ownership.
  void AddChild(BView *child, BView *before = NULL);
  // Detaches `child` and gives it back to the caller. False when it is not
  // a child of this view.
  bool RemoveChild(BView *child);
  // Removes this view from its parent (or its window); false when it has none.
  bool RemoveSelf();
  int32 CountChildren() const;
  BView *ChildAt(int32 index) const;  // NULL outside 0 .. CountChildren() - 1
  BView *NextSibling() const;
  BView *PreviousSibling() const;
  // The parent view; NULL for a view attached directly to a window.
  BView *Parent() const;
  BWindow *Window() const { return fWindow; }
  // This view or the first descendant (depth first) with that name.
  BView *FindView(const char *name) const;

  // Geometry.
  BRect Frame() const { return fFrame; }
  BRect Bounds() const;
  void MoveTo(BPoint where);
  void MoveTo(float x, float y);
  void MoveBy(float dx, float dy);
  // Children follow their resizing modes. Sizes below 0 become 0.
  void ResizeTo(float width, float height);
  void ResizeBy(float dw, float dh);
  virtual void ScrollTo(BPoint where);
  // The scroll bar that scrolls this view in that direction, or NULL. The
  // scroll bar sets itself here when it takes the view as its target and
  // clears itself when it lets go; the view does not own it.
  BScrollBar *ScrollBar(orientation posture) const {
    return posture == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
  }
  void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
  void ScrollBy(float dx, float dy);
  // The drawing scale, 1 by default: how many window pixels one unit of
  // the view's own coordinates covers. Everything the view does is in its
  // own units: its drawing and clipping, Invalidate(), ScrollTo() and
  // Bounds() (so scroll bars set from Bounds() follow the scaled picture),
  // and the points its mouse hooks, its wheel messages and GetMouse()
  // receive; the window converts once, where it meets the view, so a
  // view's code never multiplies by the scale itself. Frame() stays in the
  // parent's units: Bounds() spans the frame's pixels divided by the
  // scale. Pen widths scale too, but no stroke is thinner than one pixel;
  // text is drawn through the same mapping. A new scale keeps
  // Bounds().LeftTop() and redraws the view; a scale that is not finite
  // and above 0 is ignored.
  void SetScale(float scale);
  float Scale() const { return fScale; }
  // The size the view would like; the default is its current size.
  virtual void GetPreferredSize(float *width, float *height);
  virtual void ResizeToPreferred();
  virtual void SetResizingMode(uint32 mode) { fResizingMode = mode; }
  uint32 ResizingMode() const { return fResizingMode; }
  uint32 Flags() const { return fFlags; }
  virtual void SetFlags(uint32 flags);

  virtual void Hide();
  virtual void Show();
  // True when this view or one of its parents (or its window) is hidden.
  bool IsHidden() const;

  BPoint ConvertToParent(BPoint point) const;
  BPoint ConvertFromParent(BPoint point) const;
  BRect ConvertToParent(BRect rect) const;
  BRect ConvertFromParent(BRect rect) const;
  // Screen coordinates need a window; without one the view's own parent
  // chain gives the result.
  BPoint ConvertToScreen(BPoint point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  BRect ConvertToScreen(BRect rect) const;
  BRect ConvertFromScreen(BRect rect) const;

  // Colours and drawing state. The setters are virtual so that controls can
  // follow changes; a subclass that overrides one brings the other
  // overloads back with `using BView::SetViewColor;` and the like.
  virtual void SetViewColor(rgb_color color);
  void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    SetViewColor(make_color(r, g, b, a));
  }
  rgb_color ViewColor() const { return fViewColor; }
  virtual void SetHighColor(rgb_color color);
  void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    SetHighColor(make_color(r, g, b, a));
  }
  rgb_color HighColor() const;
  virtual void SetLowColor(rgb_color color);
  void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    SetLowColor(make_color(r, g, b, a));
  }
  rgb_color LowColor() const;
  // Sizes below 0 become 0; 0 draws as 1.
  virtual void SetPenSize(float size);
  float PenSize() const;
  virtual void SetDrawingMode(drawing_mode mode);
  drawing_mode DrawingMode() const;
  // Takes the properties in `mask` from the font.
  virtual void SetFont(const BFont *font, uint32 mask = B_FONT_ALL);
  void GetFont(BFont *font) const;
  void SetFontSize(float size);
  float StringWidth(const char *string) const;
  float StringWidth(const char *string, int32 length) const;
  void GetFontHeight(font_height *height) const;
  void MovePenTo(BPoint where);
  void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
  void MovePenBy(float dx, float dy);
  BPoint PenLocation() const;
  // Saves and restores the drawing state (colours, pen, font, mode).
  void PushState();
  void PopState();

  // Drawing (see the pixel rules above).
  void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
  void StrokeRect(BRect rect, pattern stroke = B_SOLID_HIGH);
  void FillEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
  void FillEllipse(BPoint center, float xRadius, float yRadius, pattern fill = B_SOLID_HIGH);
  void StrokeEllipse(BRect rect, pattern stroke = B_SOLID_HIGH);
  void StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern stroke = B_SOLID_HIGH);
  void FillRoundRect(BRect rect, float xRadius, float yRadius, pattern fill = B_SOLID_HIGH);
  void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern stroke = B_SOLID_HIGH);
  // From the pen to `to`; the pen moves to `to`.
  void StrokeLine(BPoint to, pattern stroke = B_SOLID_HIGH);
  void StrokeLine(BPoint from, BPoint to, pattern stroke = B_SOLID_HIGH);
  // The polygon through the pixel centres of the points.
  void FillPolygon(const BPoint *points, int32 count, pattern fill = B_SOLID_HIGH);
  void StrokePolygon(const BPoint *points, int32 count, bool closed = true,
                     pattern stroke = B_SOLID_HIGH);
  void FillTriangle(BPoint a, BPoint b, BPoint c, pattern fill = B_SOLID_HIGH);
  void StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern stroke = B_SOLID_HIGH);
  void DrawString(const char *string);
  void DrawString(const char *string, BPoint where);
  void DrawString(const char *string, int32 length);
  void DrawString(const char *string, int32 length, BPoint where);

  // Asks for a later Draw() of the whole view or a part of it.
  void Invalidate();
  void Invalidate(BRect rect);
  // Drawing goes to the window's image at once; nothing to wait for.
  void Sync() const {}
  void Flush() const {}

  // Input.
  // The pointer in view coordinates and the buttons held. With checkQueue,
  // the newest state the display reported, even while input messages wait
  // in the queue (so a loop in MouseDown() can follow the mouse until the
  // button is released); without, the state of the last mouse message
  // the window handled.
  void GetMouse(BPoint *where, uint32 *buttons, bool checkQueue = true);
  // With B_POINTER_EVENTS: until the buttons are released, mouse moves and
  // the release go to this view wherever the pointer is. Called again from
  // MouseUp(), it keeps the pointer until the next release. A mask without
  // B_POINTER_EVENTS gives the pointer back when this view holds it.
  status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
  // Gives (or takes away) keyboard focus. The window keeps at most one
  // focus view.
  virtual void MakeFocus(bool focus = true);
  bool IsFocus() const;

  // Hooks, called on the window's thread with the window locked.
  virtual void Draw(BRect updateRect);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void FrameMoved(BPoint newPosition);
  virtual void Pulse();
  virtual void MouseDown(BPoint where);
  virtual void MouseUp(BPoint where);
  virtual void MouseMoved(BPoint where, uint32 transit, const BMessage *dragMessage);
  // The default sends B_ENTER to the window's default button (unless this
  // view is that button); a view that wants Enter for itself overrides it.
  virtual void KeyDown(const char *bytes, int32 numBytes);
  virtual void KeyUp(const char *bytes, int32 numBytes);
  virtual void AttachedToWindow();
  virtual void AllAttached();
  virtual void DetachedFromWindow();
  virtual void AllDetached();
  virtual void WindowActivated(bool active);
  virtual void TargetedByScrollView(BScrollView *scrollView);
  void MessageReceived(BMessage *message) override;

 private:
  friend class BWindow;
  friend class BScrollBar;  // sets fHorizontalBar / fVerticalBar
  friend bool DrawViewPicture(BView *view, cairo_t *context, BRect area, float scale,
                              struct ViewPicturePart part);

  // Where DrawViewPicture() sends the view's drawing instead of its window.
  struct PictureTarget {
    cairo_t *context = NULL;
    const cairo_region_t *clip = NULL;          // the target's pixels that may change
    interface_private::ViewTransform toTarget;  // view coordinates onto the target's
    BRect extent;                               // those pixels, as a rectangle
  };
  // The view colour and Draw(area) into the target, as DrawViewPicture()
  // says.
  void DrawPicture(const PictureTarget *target, BRect area);

  // What PushState() saves.
  struct DrawingState {
    rgb_color high = {0, 0, 0, 255};
    rgb_color low = {255, 255, 255, 255};
    float penSize = 1.0f;
    drawing_mode mode = B_OP_COPY;
    BFont font;
    BPoint pen;
  };

  void AttachTree(BWindow *window);
  void DetachTree();
  void CallAllAttached();
  void CallAllDetached();
  // Applies this view's resizing mode after its parent changed size.
  void ParentResized(float dw, float dh);
  void ResizeChildren(float dw, float dh);
  // How this view's coordinates map onto its parent's, and onto the
  // window's (through every parent's own mapping).
  interface_private::ViewTransform TransformToParent() const;
  interface_private::ViewTransform TransformToWindow() const;
  // The part of the view that can be seen, in window coordinates (pixel
  // edges); invalid when nothing can.
  BRect VisibleRectInWindow() const;
  bool IsHiddenHere() const { return fHidden; }
  DrawingState &State() { return fStates.back(); }
  const DrawingState &State() const { return fStates.back(); }
  // Runs `paint` with a painter set up for this view, when anything of the
  // view can be painted; marks the window's image as changed. `reach`, when
  // given, holds in view coordinates every pixel the call can touch: a call
  // that reaches no visible part of the view is skipped before any cairo
  // work, so that a view drawing a picture far larger than itself pays
  // little for the parts out of sight.
  void Paint(const std::function<void(interface_private::Painter &)> &paint,
             const BRect *reach = NULL);

  BWindow *fWindow = NULL;
  BView *fParent = NULL;           // owning view; NULL for the root and loose views
  std::vector<BView *> fChildren;  // owned
  BRect fFrame;
  BPoint fScroll;  // left-top of Bounds(), in the view's units
  float fScale = 1.0f;
  uint32 fResizingMode;
  uint32 fFlags;
  bool fHidden = false;
  bool fIsRoot = false;
  BScrollBar *fHorizontalBar = NULL;  // observed, not owned
  BScrollBar *fVerticalBar = NULL;
  rgb_color fViewColor = {255, 255, 255, 255};
  std::vector<DrawingState> fStates{1};  // back() is the current state; never empty
  const PictureTarget *fPictureTarget = NULL;  // set only during DrawPicture()
};

#endif  // PLATFORM_INTERFACE_VIEW_H
