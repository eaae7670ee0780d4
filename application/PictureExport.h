// PictureExport: the tree view's whole picture written to a file, not only
// the part the window shows: PNG, SVG or PDF, chosen by the file's
// extension, in the current layout, at a scale the caller picks (1 for
// actual size, or the view's zoom).
//
// A PNG at actual size holds the very pixels the view shows for each point
// of the picture. It is drawn in columns of kExportTileWidth pixels, each
// the picture's full height, so that a picture wider than one cairo image
// may be (32767 pixels) is still written whole: a view as wide as a column,
// scrolled to one, shows exactly that column's pixels. SVG and PDF are
// cairo's vector surfaces, one page the picture's size in points (one
// point a pixel).
#ifndef APPLICATION_PICTURE_EXPORT_H
#define APPLICATION_PICTURE_EXPORT_H

#include <string>

class AVLTreeView;

enum class PictureFormat { kPng, kSvg, kPdf };

// The format a path's extension names (".png", ".svg", ".pdf", in any
// case); false for any other.
bool PictureFormatOfPath(const std::string &Path, PictureFormat *FormatPntr);

// The size in pixels of the whole picture at that scale.
void ExportedPictureSize(const AVLTreeView &View, float Scale, int *WidthPntr, int *HeightPntr);

// Writes the picture to Path in the path's format. False, with *ErrorPntr
// saying why and no file left at Path, when the format is unknown, the
// picture too large (more than kLargestExportedPixels pixels for a PNG, or
// more than a cairo image is high) or
// the file cannot be written. The caller holds the window's lock, and the
// view is laid out (TreeHasChanged) for the current tree.
bool ExportTreePicture(AVLTreeView *ViewPntr, const std::string &Path, float Scale,
                       std::string *ErrorPntr);

// The width of the columns a PNG is drawn in.
constexpr int kExportTileWidth = 4096;
// A PNG of more pixels than this (2^28; three bytes each are held while it
// is written) is refused.
constexpr double kLargestExportedPixels = 268435456.0;

#endif  // APPLICATION_PICTURE_EXPORT_H
