// rsrc-icon-png: writes an icon stored in an executable's resources (one
// byte per pixel indexing the system colour map, 255 transparent) as a PNG
// file with an alpha channel.
//
//   rsrc-icon-png FILE TYPE ID WIDTH HEIGHT OUTPUT
//
// FILE is read as `rsrc` reads it: anything but a regular file (a folder, a
// FIFO, a device) is refused before it is opened for reading, as are
// resource sections over 256 MiB and resources that overlap.
//
// OUTPUT appears whole or not at all: a failed write leaves the old file or
// none.
//
// Exit status: 0 done, 1 the file cannot be read or is corrupt, the icon
// has not WIDTH * HEIGHT bytes, the PNG cannot be written or memory runs
// out, 2 bad usage, 3 no such resource.
#include <cairo.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/resources/OutputFile.h"
#include "platform/resources/PrintableText.h"
#include "platform/resources/ResourcesKit.h"

namespace {

constexpr int kExitBadFile = 1, kExitUsage = 2, kExitNoResource = 3;
constexpr long kMaxSide = 1024;

constexpr const char *kTool = "rsrc-icon-png";

int Report(int status, const std::string &message) {
  resources::PrintMessage(stderr, kTool, message);
  return status;
}

int Usage() {
  std::fprintf(stderr,
               "usage: rsrc-icon-png FILE TYPE ID WIDTH HEIGHT OUTPUT\n"
               "TYPE is four characters, such as ICON; ID is a number; WIDTH and HEIGHT\n"
               "are the icon's size in pixels (1 to %ld); OUTPUT is the PNG file to write.\n"
               "FILE must be a regular file: folders, FIFOs and devices are refused, as\n"
               "are resource sections over 256 MiB and resources that overlap.\n",
               kMaxSide);
  return kExitUsage;
}

// Reads a whole decimal number in [low, high]; false otherwise.
bool ParseNumber(const std::string &text, long low, long high, long *number) {
  char *end = nullptr;
  errno = 0;
  *number = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && errno == 0 && *number >= low && *number <= high;
}

// Cairo's image surfaces hold premultiplied colours; the colour map's are
// straight.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = (argb >> shift) & 0xff;
    result |= ((channel * alpha + 127) / 255) << shift;
  }
  return result;
}

// Where cairo writes the PNG, and why it could not.
struct PngDestination {
  resources::OutputFile file;
  int failure = 0;  // the errno value of the first failed write
};

cairo_status_t WritePngBytes(void *closure, const unsigned char *bytes, unsigned int length) {
  auto *destination = static_cast<PngDestination *>(closure);
  if (destination->failure == 0) destination->failure = destination->file.Write(bytes, length);
  return destination->failure == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Writes width * height ARGB pixels as the PNG file `path`. False with
// *error set on failure.
bool WritePng(std::vector<uint32_t> &argb, int width, int height, const std::string &path,
              std::string *error) {
  for (uint32_t &pixel : argb) pixel = Premultiplied(pixel);
  PngDestination destination;
  if (const int failure = destination.file.Open(path)) {
    *error = std::strerror(failure);
    return false;
  }
  cairo_surface_t *surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(argb.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_surface_mark_dirty(surface);
  cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) {
    status = cairo_surface_write_to_png_stream(surface, WritePngBytes, &destination);
  }
  cairo_surface_destroy(surface);
  if (destination.failure == 0 && status == CAIRO_STATUS_SUCCESS) {
    destination.failure = destination.file.Commit();
  }
  if (destination.failure != 0) {
    *error = std::strerror(destination.failure);
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

int Run(const std::vector<std::string> &args) {
  if (args.size() != 6) return Usage();
  const std::string &path = args[0], &typeText = args[1], &output = args[5];

  type_code type = 0;
  if (!resources::ParseTypeCode(typeText, &type)) {
    return Report(kExitUsage, "not a type code (four characters): " + typeText);
  }
  long id = 0, width = 0, height = 0;
  if (!ParseNumber(args[2], INT32_MIN, INT32_MAX, &id)) {
    return Report(kExitUsage, "not a resource id: " + args[2]);
  }
  if (!ParseNumber(args[3], 1, kMaxSide, &width) || !ParseNumber(args[4], 1, kMaxSide, &height)) {
    return Report(kExitUsage, "not an icon size: " + args[3] + " x " + args[4]);
  }

  BResources file;
  if (file.SetTo(path.c_str()) != B_OK) return Report(kExitBadFile, file.ErrorText());
  size_t length = 0;
  const void *indexes = file.LoadResource(type, static_cast<int32>(id), &length);
  const std::string resource = "'" + typeText + "' " + std::to_string(id);
  if (indexes == nullptr) return Report(kExitNoResource, "no resource " + resource);
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (length != pixelCount) {
    return Report(kExitBadFile, resource + " has " + std::to_string(length) + " bytes, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
  }

  std::vector<uint32_t> argb(pixelCount);
  resources::ConvertIndexedIcon(static_cast<const uint8_t *>(indexes), width, height, argb.data());
  std::string error;
  if (!WritePng(argb, static_cast<int>(width), static_cast<int>(height), output, &error)) {
    return Report(kExitBadFile, "cannot write " + output + ": " + error);
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  // Past a file size limit, a write fails with EFBIG and is reported.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc &) {
    return Report(kExitBadFile, "out of memory");
  }
}
