// The tree view's picture, read back from the pixels of a window on the
// memory display. The view sits at the window's top left, so view and
// window coordinates agree.
//
// Where a shape edge falls on a pixel edge the pixel is exact; a shape edge
// that cuts a pixel blends it, so the checks below read pixels that lie
// wholly inside or wholly outside a shape. In pixel-edge coordinates a box
// with corner (x, y) covers [x, x + W + 1] across and [y, y + H + 1] down,
// its 2-pixel outline the outer 2 of that, and a dot of radius 2 centred on
// (cx, cy) the 5-pixel square [cx - 2, cx + 3] x [cy - 2, cy + 3].

#include <cmath>
#include <cstdio>

#include "TreeViewTestSupport.h"

namespace treeview_test {
namespace {

constexpr BRect kWindowFrame(100, 100, 519, 399);  // 420 x 300
constexpr BRect kViewFrame(0, 0, 419, 299);

// A copy of one window's last frame.
struct Picture {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;

  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[size_t(y) * width + x];
  }
  // Ink: a pixel at least half way from the view colour to black.
  bool Dark(int x, int y) const {
    uint32_t p = At(x, y);
    int sum = ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
    return sum < (230 + 230 + 255) / 2;
  }
  bool AnyDark(int left, int top, int right, int bottom) const {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (Dark(x, y)) return true;
    return false;
  }
  // The runs of pixels on row y that differ from `colour`, as (first, last).
  std::vector<std::pair<int, int>> RunsNot(uint32_t colour, int y) const {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width; ++x) {
      if (At(x, y) == colour) continue;
      if (!runs.empty() && runs.back().second == x - 1)
        runs.back().second = x;
      else
        runs.push_back({x, x});
    }
    return runs;
  }
  int64_t Count(uint32_t colour) const {
    return std::count(pixels.begin(), pixels.end(), colour);
  }
};

// First and last whole pixel inside the span [from, to] of pixel edges.
int FirstInside(float from) { return static_cast<int>(std::ceil(from)); }
int LastInside(float to) { return static_cast<int>(std::floor(to)) - 1; }
// The last whole pixel before the pixel edge `edge`.
int LastBefore(float edge) { return static_cast<int>(std::floor(edge)) - 1; }

// A window that shows three lines of text on yellow at given baselines:
// what a box's text must look like.
class TextWindow : public BWindow {
 public:
  TextWindow(const char *title, BPoint origin, float lineHeight, std::vector<std::string> lines)
      : BWindow(kWindowFrame, title, B_TITLED_WINDOW, 0) {
    AddChild(new TextView(origin, lineHeight, std::move(lines)));
  }

 private:
  class TextView : public BView {
   public:
    TextView(BPoint origin, float lineHeight, std::vector<std::string> lines)
        : BView(kViewFrame, "text", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
          fOrigin(origin),
          fLineHeight(lineHeight),
          fLines(std::move(lines)) {
      SetViewColor(255, 255, 0);
    }
    void Draw(BRect) override {
      for (size_t i = 0; i < fLines.size(); ++i) {
        MovePenTo(fOrigin.x, fOrigin.y + (i + 1) * fLineHeight);
        DrawString(fLines[i].c_str());
      }
    }

   private:
    BPoint fOrigin;
    float fLineHeight;
    std::vector<std::string> fLines;
  };
};

class TreeViewDrawingTest : public TreeViewTest {
 protected:
  Picture Capture(display::WindowId windowId) {
    Picture picture;
    EXPECT_TRUE(Display().CopyFrame(windowId, &picture.pixels, &picture.width, &picture.height));
    return picture;
  }
  float BoxWidth() { return window->view->m_BoxPixelWidth; }
  float BoxHeight() { return window->view->m_BoxPixelHeight; }

  // Expects the inside of the box of W by H at (x, y) in `picture` to show
  // the three lines of text, 5 to the right of the box's left edge, on
  // baselines 1, 2 and 3 lines below its top edge, exactly as the toolkit
  // draws them on yellow.
  void ExpectBoxText(const Picture &picture, float x, float y, float w, float h,
                     const std::vector<std::string> &lines) {
    auto *reference = new TextWindow("Reference", BPoint(x + 5, y), g_LineOfTextHeight, lines);
    display::WindowId referenceId = Display().FindWindow("Reference");
    reference->Show();
    ASSERT_TRUE(Display().WaitForFrameCount(referenceId, 0, kTimeout));
    Picture expected = Capture(referenceId);
    ASSERT_TRUE(reference->Lock());
    reference->Quit();
    ASSERT_TRUE(WaitFor([&] { return Display().FindWindow("Reference") == 0; }));
    const float right = x + w + 1, bottom = y + h + 1;
    int inkPixels = 0, differences = 0;
    for (int row = FirstInside(y + 3); row <= LastInside(bottom - 3); ++row) {
      for (int column = FirstInside(x + 2); column <= LastInside(right - 2); ++column) {
        inkPixels += expected.Dark(column, row);
        differences += picture.At(column, row) != expected.At(column, row);
      }
    }
    EXPECT_GT(inkPixels, 50);  // the reference does hold text
    EXPECT_EQ(differences, 0);
  }
};

TEST_F(TreeViewDrawingTest, WithoutAnyNodeOnlyTheViewColourIsShown) {
  HandBuiltTree empty({});
  struct Case {
    const char *name;
    std::function<void()> prepare;  // run before the view is rebuilt; NULL: no rebuild
  };
  const Case cases[] = {
      {"before the first rebuild", nullptr},
      {"no tree", [] { g_TheTree = NULL; }},
      {"an empty tree", [&] { g_TheTree = empty.Record(); }},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    Open(kWindowFrame, kViewFrame);
    if (test.prepare) {
      test.prepare();
      RebuildAndWait();
    }
    Picture picture = Capture(id);
    EXPECT_EQ(picture.Count(kViewColour), int64_t(picture.width) * picture.height);
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
  }
}

TEST_F(TreeViewDrawingTest, OneNodeIsAYellowBoxWithItsOutlineDotsLineAndText) {
  LibraryTree tree(std::vector<int32>{12345});
  ASSERT_EQ(tree.Count(), 1u);
  g_TheTree = tree.Record();
  Open(kWindowFrame, kViewFrame);
  RebuildAndWait();
  Picture picture = Capture(id);
  const float w = BoxWidth(), h = BoxHeight();
  CloseWindow();  // before the tree goes; the picture is copied
  const float x = 5, y = 7.5;  // the box's corner
  const float right = x + w + 1, bottom = y + h + 1;  // its far pixel edges

  // The outline: 2 pixels of black, yellow inside, the view colour outside.
  const int middleRow = FirstInside(y + h / 2), farColumn = FirstInside(x + 0.85f * w);
  EXPECT_EQ(picture.At(x - 1, middleRow), kViewColour);
  EXPECT_EQ(picture.At(x, middleRow), kBlack);
  EXPECT_EQ(picture.At(x + 1, middleRow), kBlack);
  EXPECT_EQ(picture.At(x + 2, middleRow), kYellow);
  EXPECT_EQ(picture.At(LastInside(right - 2) - 1, middleRow), kYellow);
  EXPECT_EQ(picture.At(LastInside(right), middleRow), kBlack);
  EXPECT_EQ(picture.At(FirstInside(right) + 1, middleRow), kViewColour);
  EXPECT_EQ(picture.At(farColumn, LastBefore(y)), kViewColour);
  EXPECT_EQ(picture.At(farColumn, FirstInside(y)), kBlack);  // [7.5, 9.5] holds row 8
  EXPECT_EQ(picture.At(farColumn, FirstInside(y + 2)), kYellow);
  EXPECT_EQ(picture.At(farColumn, LastInside(bottom - 2) - 1), kYellow);
  EXPECT_EQ(picture.At(farColumn, LastInside(bottom)), kBlack);
  EXPECT_EQ(picture.At(farColumn, FirstInside(bottom)), kViewColour);
  // Yellow fills the box wherever there is no text: the right part of
  // every row of the box between the outlines is yellow.
  for (int row = FirstInside(y + 3); row <= LastInside(bottom - 3); ++row)
    EXPECT_EQ(picture.At(farColumn, row), kYellow) << "row " << row;

  // The two lower dots show below the box's bottom edge, at one and two
  // thirds of its width; nothing else on that row but the view colour.
  const int belowBox = FirstInside(bottom);
  auto dots = picture.RunsNot(kViewColour, belowBox);
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_NEAR((dots[0].first + dots[0].second + 1) / 2.0, x + w / 3 + 0.5, 1.5);
  EXPECT_NEAR((dots[1].first + dots[1].second + 1) / 2.0, x + w / 3 + w / 3 + 0.5, 1.5);
  EXPECT_TRUE(picture.Dark(static_cast<int>(x + w / 3), belowBox));
  EXPECT_TRUE(picture.Dark(static_cast<int>(x + w / 3 + w / 3), belowBox));

  // The link line runs straight up from the middle of the box's top edge
  // to the picture's top edge (TW / 2 = x + W / 2); the top dot there is
  // wider than the 2-pixel line.
  const float middle = x + w / 2;
  for (int row = 0; row <= 3; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    auto line = picture.RunsNot(kViewColour, row);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR((line[0].first + line[0].second + 1) / 2.0, middle + 0.5, 1.0);
    EXPECT_LE(line[0].second - line[0].first + 1, 3);
  }
  auto dot = picture.RunsNot(kViewColour, LastBefore(y));
  ASSERT_EQ(dot.size(), 1u);
  EXPECT_GE(dot[0].second - dot[0].first + 1, 4);
  EXPECT_NEAR((dot[0].first + dot[0].second + 1) / 2.0, middle + 0.5, 1.0);

  // Nothing else is drawn: every pixel beyond the box, its dots and its
  // line is the view colour.
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      bool nearBox = column <= right + 3 && row <= bottom + 3;
      if (!nearBox && picture.At(column, row) != kViewColour) {
        ADD_FAILURE() << "stray pixel at " << column << ", " << row;
        return;
      }
    }
  }

  // The text: the three lines.
  ExpectBoxText(picture, x, y, w, h, {"Key: 12345", "Value: 13345", "Height: 1"});
}

TEST_F(TreeViewDrawingTest, TheLinesShowKeyAndValueInTheGlobalTypesOrTheirLabelsAlone) {
  // A lone node's text, for keys and values of different types, for a type
  // the library cannot write out, and for a key longer than the buffer the
  // line is composed in (the start shows; a sanitizer build also catches a
  // write past the buffer).
  const std::string longKey(3000, 'W');
  struct Case {
    const char *name;
    type_code keyType, valueType;  // g_TypeForKeys and g_TypeForValues
    std::vector<std::string> stringKeys;  // a library tree of these keys, value 7
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a string key and an integer value", B_STRING_TYPE, B_INT32_TYPE, {"apple"},
       {"Key: apple", "Value: 7", "Height: 1"}},
      {"a value type the library cannot write: the label alone", B_STRING_TYPE, B_BOOL_TYPE,
       {"pear"}, {"Key: pear", "Value: ", "Height: 1"}},
      {"a key type the library cannot write: the label alone", B_BOOL_TYPE, B_INT32_TYPE,
       {"plum"}, {"Key: ", "Value: 7", "Height: 1"}},
      {"a key longer than the line's buffer", B_STRING_TYPE, B_INT32_TYPE, {longKey},
       {"Key: " + longKey.substr(0, 200), "Value: 7", "Height: 1"}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    LibraryTree tree(test.stringKeys, 7);
    ASSERT_EQ(tree.Count(), 1u);
    g_TheTree = tree.Record();
    g_TypeForKeys = test.keyType;
    g_TypeForValues = test.valueType;
    Open(kWindowFrame, kViewFrame);
    RebuildAndWait();
    Picture picture = Capture(id);
    const float w = BoxWidth(), h = BoxHeight();
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
    ExpectBoxText(picture, 5, 7.5, w, h, test.lines);
  }
}

TEST_F(TreeViewDrawingTest, AStringKeyLongerThanTheBoxRunsPastItsRightEdge) {
  g_TypeForKeys = B_STRING_TYPE;
  LibraryTree tree(std::vector<std::string>{"A key much too long for its box, it runs on past it"},
                   7);
  ASSERT_EQ(tree.Count(), 1u);
  g_TheTree = tree.Record();
  Open(kWindowFrame, kViewFrame);
  RebuildAndWait();
  Picture picture = Capture(id);
  const float w = BoxWidth();
  CloseWindow();
  const float x = 5, y = 7.5, lineHeight = g_LineOfTextHeight;
  const int pastBox = FirstInside(x + w + 1) + 2;
  // Right of the box, the key's line has ink on the view colour; the value's
  // and the height's lines do not.
  auto lineBand = [&](int line, int *top, int *bottom) {
    *top = FirstInside(y + line * lineHeight - 0.6f * lineHeight);
    *bottom = LastInside(y + line * lineHeight);
  };
  int top, bottom;
  lineBand(1, &top, &bottom);
  EXPECT_TRUE(picture.AnyDark(pastBox, top, pastBox + 100, bottom));
  lineBand(2, &top, &bottom);
  EXPECT_FALSE(picture.AnyDark(pastBox, top, picture.width - 1, bottom));
  lineBand(3, &top, &bottom);
  EXPECT_FALSE(picture.AnyDark(pastBox, top, picture.width - 1, bottom));
}

TEST_F(TreeViewDrawingTest, EachChildsLineRunsFromItsTopDotToItsParentsDot) {
  LibraryTree tree(std::vector<int32>{1, 2, 3});
  ASSERT_EQ(tree.Count(), 3u);
  g_TheTree = tree.Record();
  Open(kWindowFrame, kViewFrame);
  RebuildAndWait();
  Picture picture = Capture(id);
  std::vector<PlacedItem> children;
  Locked([&] { children = PlacedItems(*window->view)[1]; });
  ASSERT_EQ(children.size(), 2u);
  const float w = BoxWidth();
  CloseWindow();
  for (const PlacedItem &child : children) {
    SCOPED_TRACE("key " + std::to_string(KeyOf(child.node)));
    // Half way along the line, in the gap between the rows and far from
    // every dot, there is ink.
    BPoint from(child.location.x + w / 2, child.location.y), to = child.attach;
    BPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    int column = static_cast<int>(std::lround(middle.x)), row = static_cast<int>(middle.y);
    EXPECT_TRUE(picture.AnyDark(column - 1, row - 1, column + 1, row + 1));
  }
  // The children's boxes stand side by side on the second row, yellow in
  // their far parts.
  for (const PlacedItem &child : children) {
    EXPECT_EQ(picture.At(FirstInside(child.location.x + 0.85f * w),
                         FirstInside(child.location.y + 5)),
              kYellow);
  }
}

}  // namespace
}  // namespace treeview_test
