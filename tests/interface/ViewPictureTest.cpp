// A view's picture drawn into a cairo image of its own (DrawViewPicture):
// at scale 1 every pixel is the one the window shows for that point of the
// view, whole or in parts; the window is not drawn into, and the view's
// scale and drawing state stay its own.

#include <cairo.h>

#include "InterfaceTestSupport.h"
#include "platform/interface/ViewPicture.h"

namespace interface_test {
namespace {

// Shapes on fractional coordinates, a thick slanting line, text: whatever
// has antialiased edges.
void DrawScene(BView *view) {
  view->SetHighColor(200, 30, 30);
  view->SetLowColor(255, 255, 0);
  view->SetPenSize(2);
  view->FillRect(BRect(10.5f, 7.5f, 80.25f, 40), B_SOLID_LOW);
  view->StrokeRect(BRect(10.5f, 7.5f, 80.25f, 40), B_SOLID_HIGH);
  view->FillEllipse(BPoint(120.3f, 30.6f), 12, 7, B_SOLID_HIGH);
  view->StrokeLine(BPoint(3.3f, 90.1f), BPoint(170.7f, 55.2f), B_SOLID_HIGH);
  view->MovePenTo(20.5f, 75);
  view->DrawString("Key: 12 مرحبا");
}

class ViewPictureTest : public InterfaceTest {
 protected:
  // The window's pixels under the view's frame, row by row.
  std::vector<uint32_t> WindowPixels(display::WindowId id, BRect frame) {
    std::vector<uint32_t> pixels, out;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    for (int y = int(frame.top); y <= int(frame.bottom); ++y)
      for (int x = int(frame.left); x <= int(frame.right); ++x)
        out.push_back(pixels[size_t(y) * width + x]);
    return out;
  }
  // The picture of `area` (or a part of it) as pixels, row by row.
  std::vector<uint32_t> Picture(BView *view, BRect area, float scale, ViewPicturePart part,
                                int width, int height) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *context = cairo_create(surface);
    EXPECT_TRUE(DrawViewPicture(view, context, area, scale, part));
    cairo_destroy(context);
    cairo_surface_flush(surface);
    std::vector<uint32_t> out;
    const unsigned char *data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
      auto *row =
          reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(surface));
      out.insert(out.end(), row, row + width);
    }
    cairo_surface_destroy(surface);
    return out;
  }
};

TEST_F(ViewPictureTest, AtActualSizeThePictureIsWhatTheWindowShowsWholeAndInParts) {
  auto *window = new TestWindow(BRect(100, 100, 319, 219));
  auto *view = new PaintView(BRect(17, 9, 196, 108), DrawScene);
  view->SetViewColor(230, 230, 255);
  window->AddChild(view);
  display::WindowId id = ShowAndWait(window);
  ASSERT_TRUE(window->Sync());
  const std::vector<uint32_t> shown = WindowPixels(id, BRect(17, 9, 196, 108));  // 180 x 100
  const int64_t frames = Display().FrameCount(id);

  ASSERT_TRUE(window->Lock());
  const BRect area = view->Bounds();
  int width = 0, height = 0;
  ViewPictureSize(area, 1, &width, &height);
  EXPECT_EQ(width, 180);
  EXPECT_EQ(height, 100);
  const std::vector<uint32_t> whole = Picture(view, area, 1, ViewPicturePart(), width, height);
  // A part of the picture whose edges cut shapes and text.
  ViewPicturePart part;
  part.x = 40;
  part.y = 20;
  part.width = 100;
  part.height = 60;
  const std::vector<uint32_t> inPart = Picture(view, area, 1, part, part.width, part.height);
  EXPECT_EQ(view->Scale(), 1.0f);
  window->Unlock();

  ASSERT_EQ(whole.size(), shown.size());
  int64_t differences = 0, scene = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    differences += whole[i] != shown[i];
    scene += shown[i] != Argb(230, 230, 255);
  }
  EXPECT_GT(scene, 2000);
  EXPECT_EQ(differences, 0);
  // Nothing reached the window.
  ASSERT_TRUE(window->Sync());
  EXPECT_EQ(Display().FrameCount(id), frames);

  // The window showing just that part, its edges where the part's are.
  ChangeAndWait(window, [&] {
    view->ResizeTo(99, 59);
    view->ScrollTo(40, 20);
  });
  ASSERT_TRUE(window->Sync());
  const std::vector<uint32_t> shownPart = WindowPixels(id, BRect(17, 9, 116, 68));
  ASSERT_EQ(inPart.size(), shownPart.size());
  differences = 0;
  for (size_t i = 0; i < shownPart.size(); ++i) differences += inPart[i] != shownPart[i];
  EXPECT_EQ(differences, 0);
  QuitWindow(window);
}

TEST_F(ViewPictureTest, AtAnotherScaleTheViewDrawsAtThatScaleAndKeepsItsOwn) {
  auto *window = new TestWindow(BRect(100, 100, 319, 219));
  float scaleSeen = 0;
  auto *view = new PaintView(BRect(0, 0, 179, 99), [&](BView *v) {
    scaleSeen = v->Scale();
    v->SetHighColor(0, 0, 0);
    v->FillRect(BRect(0, 0, 9, 9), B_SOLID_HIGH);  // 10 x 10 units
  });
  window->AddChild(view);
  ShowAndWait(window);
  ASSERT_TRUE(window->Lock());
  view->SetHighColor(1, 2, 3);
  const BRect area(0, 0, 19, 19);
  int width = 0, height = 0;
  ViewPictureSize(area, 2.5f, &width, &height);
  EXPECT_EQ(width, 50);
  EXPECT_EQ(height, 50);
  const std::vector<uint32_t> pixels = Picture(view, area, 2.5f, ViewPicturePart(), width, height);
  EXPECT_EQ(scaleSeen, 2.5f);
  EXPECT_EQ(view->Scale(), 1.0f);
  EXPECT_EQ(view->HighColor(), make_color(1, 2, 3));
  window->Unlock();
  int64_t black = 0;
  for (uint32_t pixel : pixels) black += pixel == Argb(0, 0, 0);
  EXPECT_EQ(black, 25 * 25);
  QuitWindow(window);
}

TEST_F(ViewPictureTest, WithoutAWindowOrAScaleNothingIsDrawn) {
  PaintView loose(BRect(0, 0, 9, 9));
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_t *context = cairo_create(surface);
  EXPECT_FALSE(DrawViewPicture(&loose, context, BRect(0, 0, 9, 9), 1));
  EXPECT_EQ(loose.drawCount, 0);
  cairo_destroy(context);
  cairo_surface_destroy(surface);

  auto *window = new TestWindow();
  auto *view = new PaintView(BRect(0, 0, 9, 9));
  window->AddChild(view);
  ShowAndWait(window);
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  context = cairo_create(surface);
  ASSERT_TRUE(window->Lock());
  const int before = view->drawCount;
  for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
    EXPECT_FALSE(DrawViewPicture(view, context, BRect(0, 0, 9, 9), scale));
  }
  EXPECT_EQ(view->drawCount, before);
  window->Unlock();
  cairo_destroy(context);
  cairo_surface_destroy(surface);
  QuitWindow(window);
}

}  // namespace
}  // namespace interface_test
