/*
 * Draws a tree view's whole picture into a file, through pixels for PNG and through a cairo vector
 * surface for SVG and PDF. ExportTreePicture checks the extension and scale and picks the writer;
 * both writers take their size from ExportedPictureSize and draw with DrawViewPicture over the
 * same PictureArea. The PNG path first gathers all columns into one RGB buffer and only then opens
 * the file. Failures come back as false with a text in the caller's error string.
 */
#include "application/PictureExport.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <png.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "application/AVLTreeView.h"

namespace {

// The picture's own area: from its top-left corner (0, 0) over its size,
// rounded up to whole pixels.
BRect PictureArea(const AVLTreeView &View) {
  // A BRect includes its right and bottom edges, hence the minus 1: a width of 300.2 rounds up to
  // 301 pixels, 0 to 300. The minimum of 1 gives a view without extent a one-pixel picture.
  return BRect(0, 0, std::max(1.0f, std::ceil(View.m_TreePixelWidth)) - 1,
               std::max(1.0f, std::ceil(View.m_TreePixelHeight)) - 1);
}

bool EndsWith(const std::string &Text, const char *Suffix) {
  const size_t Length = std::strlen(Suffix);
  // The length test comes first, as the pointer would otherwise start before the text.
  return Text.size() >= Length && strcasecmp(Text.c_str() + Text.size() - Length, Suffix) == 0;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t *Surface) const { cairo_surface_destroy(Surface); }
};
using OwnedSurface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws the picture in columns of kExportTileWidth pixels, each the whole
// picture's height (so that a column's edges are where a window's would
// be), into 8-bit RGB rows. Every pixel is opaque: the view colour is
// painted first. False when an image cannot be made.
bool DrawRgb(AVLTreeView *ViewPntr, float Scale, int Width, int Height,
             std::vector<png_byte> *RgbPntr) {
  const BRect Area = PictureArea(*ViewPntr);
  // A picture 10000 pixels wide is drawn at Left 0, 4096 and 8192, the last column being 1808
  // wide.
  for (int Left = 0; Left < Width; Left += kExportTileWidth) {
    const int TileWidth = std::min(kExportTileWidth, Width - Left);
    OwnedSurface Tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, TileWidth, Height));
    // cairo returns a surface in an error state rather than NULL, so its status has to be asked. A
    // height beyond cairo's image limit ends here too.
    if (cairo_surface_status(Tile.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_t *Context = cairo_create(Tile.get());
    ViewPicturePart Part;
    Part.x = Left;
    Part.width = TileWidth;
    DrawViewPicture(ViewPntr, Context, Area, Scale, Part);
    cairo_destroy(Context);
    // cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached the memory.
    cairo_surface_flush(Tile.get());
    const unsigned char *Data = cairo_image_surface_get_data(Tile.get());
    const int Stride = cairo_image_surface_get_stride(Tile.get());
    for (int Row = 0; Row < Height; Row++) {
      // The stride is in bytes. An ARGB32 pixel is one native-endian 32-bit word, so the shifts
      // below find red, green and blue on any byte order. Colours are premultiplied by alpha,
      // which changes nothing while every pixel is opaque.
      const uint32_t *Pixels = reinterpret_cast<const uint32_t *>(Data + size_t(Row) * Stride);
      // Columns interleave within the full-width rows: with Width 10000, row 2 of the column at
      // 4096 starts at (20000 + 4096) * 3 = 72288.
      png_byte *Out = RgbPntr->data() + (size_t(Row) * Width + Left) * 3;
      for (int x = 0; x < TileWidth; x++) {
        *Out++ = static_cast<png_byte>(Pixels[x] >> 16);
        *Out++ = static_cast<png_byte>(Pixels[x] >> 8);
        *Out++ = static_cast<png_byte>(Pixels[x]);
      }
    }
  }
  return true;
}

bool WritePng(AVLTreeView *ViewPntr, const std::string &Path, float Scale, std::string *ErrorPntr) {
  int Width = 0, Height = 0;
  ExportedPictureSize(*ViewPntr, Scale, &Width, &Height);
  // Multiplied as double because the int product could overflow, as 70000 * 70000 would. Exactly
  // 16384 * 16384 pixels still pass.
  if (static_cast<double>(Width) * Height > kLargestExportedPixels) {
    *ErrorPntr = "the picture is too large for a PNG at this zoom";
    return false;
  }
  std::vector<png_byte> Rgb;
  try {
    Rgb.resize(size_t(Width) * Height * 3);
  } catch (const std::bad_alloc &) {
    *ErrorPntr = "out of memory for the picture";
    return false;
  }
  if (!DrawRgb(ViewPntr, Scale, Width, Height, &Rgb)) {
    *ErrorPntr = "out of memory for the picture";
    return false;
  }
  std::FILE *File = std::fopen(Path.c_str(), "wb");
  if (File == NULL) {
    *ErrorPntr = std::string("the file cannot be made: ") + std::strerror(errno);
    return false;
  }
  // With no error handlers given, libpng reports an error by jumping to png_jmpbuf.
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop Info = Png != NULL ? png_create_info_struct(Png) : NULL;
  // Set after setjmp() and read after a longjmp() from libpng: volatile.
  volatile bool Written = false;
  // setjmp returns 0 at first and nonzero when a libpng call below fails, which leads to the else
  // branch, as a missing Info does. Keep objects with destructors out of this block, since the
  // jump would skip them.
  if (Info != NULL && setjmp(png_jmpbuf(Png)) == 0) {
    png_init_io(Png, File);
    png_set_IHDR(Png, Info, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    for (int Row = 0; Row < Height; Row++) png_write_row(Png, Rgb.data() + size_t(Row) * Width * 3);
    png_write_end(Png, NULL);
    Written = true;
  } else {
    *ErrorPntr = "the PNG could not be written";
  }
  png_destroy_write_struct(&Png, Info != NULL ? &Info : NULL);
  // Buffered data may reach the disk only at fclose, so a full disk can show up here first.
  // Testing Written keeps an earlier libpng message from being overwritten.
  if (std::fclose(File) != 0 && Written) {
    *ErrorPntr = std::string("writing the file failed: ") + std::strerror(errno);
    Written = false;
  }
  return Written;
}

bool WriteVector(AVLTreeView *ViewPntr, const std::string &Path, PictureFormat Format, float Scale,
                 std::string *ErrorPntr) {
  int Width = 0, Height = 0;
  ExportedPictureSize(*ViewPntr, Scale, &Width, &Height);
  OwnedSurface Surface(Format == PictureFormat::kSvg
                           ? cairo_svg_surface_create(Path.c_str(), Width, Height)
                           : cairo_pdf_surface_create(Path.c_str(), Width, Height));
  if (cairo_surface_status(Surface.get()) == CAIRO_STATUS_SUCCESS) {
    cairo_t *Context = cairo_create(Surface.get());
    DrawViewPicture(ViewPntr, Context, PictureArea(*ViewPntr), Scale);
    cairo_destroy(Context);
    // Finishing writes out the rest of the document while the surface still exists, so the status
    // read next includes write errors. Leaving it to the destructor would lose them.
    cairo_surface_finish(Surface.get());
  }
  const cairo_status_t Status = cairo_surface_status(Surface.get());
  if (Status != CAIRO_STATUS_SUCCESS) {
    *ErrorPntr = std::string("the file could not be written: ") + cairo_status_to_string(Status);
    return false;
  }
  return true;
}

}  // namespace

// *FormatPntr is set only when the result is true.
bool PictureFormatOfPath(const std::string &Path, PictureFormat *FormatPntr) {
  if (EndsWith(Path, ".png")) {
    *FormatPntr = PictureFormat::kPng;
  } else if (EndsWith(Path, ".svg")) {
    *FormatPntr = PictureFormat::kSvg;
  } else if (EndsWith(Path, ".pdf")) {
    *FormatPntr = PictureFormat::kPdf;
  } else {
    return false;
  }
  return true;
}

void ExportedPictureSize(const AVLTreeView &View, float Scale, int *WidthPntr, int *HeightPntr) {
  ViewPictureSize(PictureArea(View), Scale, WidthPntr, HeightPntr);
}

bool ExportTreePicture(AVLTreeView *ViewPntr, const std::string &Path, float Scale,
                       std::string *ErrorPntr) {
  ErrorPntr->clear();
  PictureFormat Format;
  if (!PictureFormatOfPath(Path, &Format)) {
    *ErrorPntr = "the file name must end in .png, .svg or .pdf";
    return false;
  }
  // Written as a negation so that NaN, for which every comparison is false, is refused along with
  // zero and negative scales; isfinite stops infinity.
  if (!(Scale > 0) || !std::isfinite(Scale)) {
    *ErrorPntr = "no zoom to draw the picture at";
    return false;
  }
  const bool Written = Format == PictureFormat::kPng
                           ? WritePng(ViewPntr, Path, Scale, ErrorPntr)
                           : WriteVector(ViewPntr, Path, Format, Scale, ErrorPntr);
  if (!Written) unlink(Path.c_str());
  return Written;
}
