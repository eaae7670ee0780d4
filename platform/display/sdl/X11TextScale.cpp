/*
 * Multiplies two independent factors into one text scale, each falling back to 1 on its own when
 * its setting is missing or unusable. DesktopTextScale() collects the two strings from the X
 * server and the environment, and TextScaleFor() works from strings alone, so it needs no server.
 */
#include "platform/display/sdl/X11TextScale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace display {

namespace {

constexpr double kStandardDpi = 96;
// Outside these a setting is taken for a mistake and ignored.
constexpr double kLowestDpi = 24, kHighestDpi = 960;
constexpr long kLargestGdkScale = 16;

// Xft.dpi from a resource string; 0 when it is missing or no number.
double XftDpi(const std::string &resources) {
  if (resources.empty()) return 0;
  static std::once_flag initialised;
  std::call_once(initialised, [] { XrmInitialize(); });
  XrmDatabase database = XrmGetStringDatabase(resources.c_str());
  if (database == nullptr) return 0;
  double dpi = 0;
  char *type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    char *end = nullptr;
    // The size counts the string's final NUL, which is dropped here; a size of 0 must not wrap
    // round.
    const std::string text(value.addr, value.size > 0 ? value.size - 1 : 0);
    const double read = std::strtod(text.c_str(), &end);
    if (end != text.c_str()) dpi = read;
  }
  // The value points into the database, which can go only now.
  XrmDestroyDatabase(database);
  return dpi >= kLowestDpi && dpi <= kHighestDpi ? dpi : 0;
}

// Trailing characters refuse the whole setting: "2" gives 2, but "2x" and "1.5" give 1.
long GdkScale(const std::string &text) {
  if (text.empty()) return 1;
  char *end = nullptr;
  errno = 0;
  const long scale = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return 1;
  return scale >= 1 && scale <= kLargestGdkScale ? scale : 1;
}

}  // namespace

float TextScaleFor(const std::string &resources, const std::string &gdkScale) {
  const double dpi = XftDpi(resources);
  // Xft.dpi 144 with GDK_SCALE 2 gives 144 / 96 * 2 = 3.
  const double scale = (dpi > 0 ? dpi / kStandardDpi : 1) * static_cast<double>(GdkScale(gdkScale));
  return static_cast<float>(scale);
}

float DesktopTextScale() {
  const char *gdkScale = std::getenv("GDK_SCALE");
  std::string resources;
  if (::Display *connection = XOpenDisplay(nullptr)) {
    // The string belongs to the connection, so it is copied before closing.
    if (const char *string = XResourceManagerString(connection)) resources = string;
    XCloseDisplay(connection);
  }
  return TextScaleFor(resources, gdkScale != nullptr ? gdkScale : "");
}

}  // namespace display
