// Exporting the whole picture: the PNG of a 1023-pair tree at actual size
// is, pixel for pixel, what the memory display shows of the tree view
// scrolled over it, one view's width at a time; the SVG is well-formed XML
// (xmllint) of the picture's size; the PDF has one page of the picture's
// size; at another zoom the PNG has that zoom's size.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TreeViewTestSupport.h"
#include "application/PictureExport.h"
#include "tests/application/PairsTestSupport.h"

namespace treeview_test {
namespace {

// A PNG file of 8-bit RGB or RGBA rows, as 0xFFRRGGBB; false when it is
// not one.
bool ReadRgbPng(const std::string &path, int *width, int *height, std::vector<uint32_t> *argb) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool read = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    *width = static_cast<int>(png_get_image_width(png, info));
    *height = static_cast<int>(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) == 8 && (channels == 3 || channels == 4)) {
      std::vector<png_byte> row(size_t(*width) * channels);
      argb->assign(size_t(*width) * *height, 0);
      for (int y = 0; y < *height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < *width; ++x) {
          const png_byte *p = &row[size_t(x) * channels];
          (*argb)[size_t(y) * *width + x] =
              0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
      }
      read = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return read;
}

class PictureExportTest : public TreeViewTest {
 protected:
  void Export(const std::string &path, float scale) {
    std::string error;
    bool written = false;
    Locked([&] { written = ExportTreePicture(window->view, path, scale, &error); });
    ASSERT_TRUE(written) << error;
  }
  void PictureSize(float scale, int *width, int *height) {
    Locked([&] { ExportedPictureSize(*window->view, scale, width, height); });
  }
  pairs_test::TemporaryFolder fFolder;
};

TEST_F(PictureExportTest, ThePngOfA1023PairTreeIsWhatTheViewShowsPixelForPixel) {
  LibraryTree tree(LibraryTree::Ascending(1023));
  g_TheTree = tree.Record();
  const int pageWidth = kExportTileWidth;
  Display().SetScreenSize(pageWidth + 200, 1000);
  Open(BRect(0, 0, pageWidth - 1, 699), BRect(0, 0, pageWidth - 1, 699));
  RebuildAndWait();
  int width = 0, height = 0;
  PictureSize(1, &width, &height);
  ASSERT_GT(width, 32767);  // wider than a single cairo image can be
  ASSERT_LE(height, 700);   // every row in the view at once
  const std::string path = fFolder.Path() + "/tree.png";
  ASSERT_NO_FATAL_FAILURE(Export(path, 1));
  int pngWidth = 0, pngHeight = 0;
  std::vector<uint32_t> png;
  ASSERT_TRUE(ReadRgbPng(path, &pngWidth, &pngHeight, &png));
  ASSERT_EQ(pngWidth, width);
  ASSERT_EQ(pngHeight, height);

  int64_t differences = 0, yellow = 0, compared = 0;
  for (int left = 0; left < width; left += pageWidth) {
    if (left > 0) {  // the first page is shown already
      const int64_t frames = Display().FrameCount(id);
      Locked([&] { window->view->ScrollTo(left, 0); });
      ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
    }
    ASSERT_TRUE(window->Settle());
    std::vector<uint32_t> shown;
    int32_t shownWidth = 0, shownHeight = 0;
    ASSERT_TRUE(Display().CopyFrame(id, &shown, &shownWidth, &shownHeight));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < pageWidth && left + x < width; ++x) {
        const uint32_t exported = png[size_t(y) * width + left + x];
        differences += exported != shown[size_t(y) * shownWidth + x];
        yellow += exported == 0xffffff00u;
        ++compared;
      }
    }
  }
  CloseWindow();
  EXPECT_EQ(compared, int64_t(width) * height);
  EXPECT_GT(yellow, 1023 * 1000);  // every box is in it
  EXPECT_EQ(differences, 0);
}

TEST_F(PictureExportTest, TheSvgParsesAndThePdfIsOnePageOfThePicturesSize) {
  LibraryTree tree(LibraryTree::Ascending(100));
  g_TheTree = tree.Record();
  Open(BRect(100, 100, 499, 399), BRect(0, 0, 399, 299));
  RebuildAndWait();
  int width = 0, height = 0;
  PictureSize(1, &width, &height);
  const std::string svg = fFolder.Path() + "/tree.svg", pdf = fFolder.Path() + "/tree.PDF";
  ASSERT_NO_FATAL_FAILURE(Export(svg, 1));
  ASSERT_NO_FATAL_FAILURE(Export(pdf, 1));
  CloseWindow();

  EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0);
  const std::string svgText = pairs_test::ReadFile(svg);
  EXPECT_NE(svgText.find("width=\"" + std::to_string(width) + "pt\" height=\"" +
                         std::to_string(height) + "pt\""),
            std::string::npos);

  const std::string pdfText = pairs_test::ReadFile(pdf);
  ASSERT_EQ(pdfText.rfind("%PDF-", 0), 0u);
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdfText.begin(), pdfText.end(), page),
                          std::sregex_iterator()),
            1);
  EXPECT_NE(pdfText.find("/MediaBox [ 0 0 " + std::to_string(width) + " " + std::to_string(height) +
                         " ]"),
            std::string::npos);
}

// The README's exported picture (docs/Main-exported-tree.svg): fifteen
// pairs as Export Picture writes them.
TEST_F(PictureExportTest, TheReadmesPictureIsAnExportedSvg) {
  LibraryTree tree(LibraryTree::Ascending(15));
  g_TheTree = tree.Record();
  Open(BRect(100, 100, 499, 399), BRect(0, 0, 399, 299));
  RebuildAndWait();
  const std::string svg = std::string(TREEVIEW_TEST_OUTPUT) + "/ExportedTree.svg";
  ASSERT_NO_FATAL_FAILURE(Export(svg, 1));
  CloseWindow();
  EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0);
}

TEST_F(PictureExportTest, AtAZoomThePictureHasThatZoomsSizeAndOtherNamesAreRefused) {
  LibraryTree tree(LibraryTree::Ascending(31));
  g_TheTree = tree.Record();
  Open(BRect(100, 100, 499, 399), BRect(0, 0, 399, 299));
  RebuildAndWait();
  int width = 0, height = 0, halfWidth = 0, halfHeight = 0;
  PictureSize(1, &width, &height);
  PictureSize(0.25f, &halfWidth, &halfHeight);
  EXPECT_EQ(halfWidth, int(std::ceil(width * 0.25)));
  EXPECT_EQ(halfHeight, int(std::ceil(height * 0.25)));
  const std::string path = fFolder.Path() + "/small.png";
  ASSERT_NO_FATAL_FAILURE(Export(path, 0.25f));
  int pngWidth = 0, pngHeight = 0;
  std::vector<uint32_t> png;
  ASSERT_TRUE(ReadRgbPng(path, &pngWidth, &pngHeight, &png));
  EXPECT_EQ(pngWidth, halfWidth);
  EXPECT_EQ(pngHeight, halfHeight);
  EXPECT_GT(std::count(png.begin(), png.end(), 0xffffff00u), 31 * 20);  // plain boxes

  for (const char *name : {"/tree.gif", "/tree", "/tree.png.txt"}) {
    std::string error;
    bool written = true;
    Locked([&] { written = ExportTreePicture(window->view, fFolder.Path() + name, 1, &error); });
    EXPECT_FALSE(written) << name;
    EXPECT_NE(error.find(".png, .svg or .pdf"), std::string::npos) << error;
  }
  CloseWindow();
}

}  // namespace
}  // namespace treeview_test
