/*
 * Rewrites a window's WM_NAME property after choosing its encoding: the title goes out as Latin-1
 * if all of it fits STRING, and otherwise its UTF-8 bytes are sent unchanged as UTF8_STRING. The
 * converter is strict, so malformed UTF-8 takes the second path too.
 */
#include "platform/display/sdl/X11WindowName.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/display/sdl/X11Handles.h"

namespace display {

bool Latin1ForX11String(const std::string &utf8, std::string *latin1) {
  latin1->clear();
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    unsigned int code;
    if (lead < 0x80) {
      code = lead;
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      // Five bits of the lead byte and six of the next: C3 A9 gives (3 << 6) | 0x29 = 0xE9, a
      // single Latin-1 byte.
      code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      if (code < 0x80) return false;  // an overlong form is no valid UTF-8
      i += 2;
    } else {
      return false;  // beyond U+07FF, so beyond Latin-1, or not UTF-8
    }
    // STRING holds the Latin-1 graphic characters, space, tab and newline.
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (code > 0xFF || (control && code != '\t' && code != '\n')) return false;
    latin1->push_back(static_cast<char>(code));
  }
  return true;
}

void SetX11WindowName(SDL_Window *window, const std::string &utf8Title) {
  ::Display *connection = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &connection, &xWindow)) return;
  std::string latin1;
  // On false, latin1 may hold the characters converted before the failure, so it is used only on
  // true.
  const bool isLatin1 = Latin1ForX11String(utf8Title, &latin1);
  const Atom type = isLatin1 ? XA_STRING : XInternAtom(connection, "UTF8_STRING", False);
  const std::string &bytes = isLatin1 ? latin1 : utf8Title;
  XChangeProperty(connection, xWindow, XA_WM_NAME, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(bytes.data()),
                  static_cast<int>(bytes.size()));
  XFlush(connection);
}

}  // namespace display
