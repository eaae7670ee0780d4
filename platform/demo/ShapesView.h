// The drawing view: one shape (circle, square or triangle) in one of the
// palette's colours, optionally outlined, with a caption along the bottom.
// A click moves the shape there; until the first click it stays centred as
// the view widens with the window.
#ifndef PLATFORM_DEMO_SHAPESVIEW_H
#define PLATFORM_DEMO_SHAPESVIEW_H

#include <string>

#include "platform/interface/InterfaceKit.h"

class ShapesView : public BView {
 public:
  explicit ShapesView(BRect frame);

  // shape: an index of demo_layout::kShapeNames; colour: of kPalette.
  // Out-of-range indices are ignored.
  void SetShape(int32 shape);
  void SetColour(int32 colour);
  void SetOutlined(bool outlined);
  // Copied; NULL clears it.
  void SetCaption(const char *caption);

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void FrameResized(float newWidth, float newHeight) override;

 private:
  BPoint ShapeCentre() const;
  void DrawShape(BRect square, bool outline);

  int32 fShape = 0;
  int32 fColour = 0;
  bool fOutlined = false;
  std::string fCaption;  // UTF-8
  bool fMoved = false;   // a click placed the shape at fCentre
  BPoint fCentre;
};

#endif  // PLATFORM_DEMO_SHAPESVIEW_H
