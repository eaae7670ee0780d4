// Finding, loading and caching the three faces.

#include "platform/interface/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace interface_private {

namespace {

struct FaceSource {
  const char *family;
  const char *style;       // our style name
  const char *fcStyle;     // the style fontconfig reports for the file
  const char *debianFile;  // fallback location
};

constexpr FaceSource kSources[] = {
    {"DejaVu Sans", "Book", "Book", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"DejaVu Sans", "Bold", "Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Mono", "Book", "Book", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
};
constexpr int kFaceCount = 3;

// A face that cannot be loaded because memory ran out (fontconfig's and
// FreeType's allocations leave ENOMEM behind) is not missing: that is said
// instead, with status 1.
[[noreturn]] void FailMissingFont(const FaceSource &source) {
  if (errno == ENOMEM) {
    std::fprintf(stderr, "interface kit: out of memory while loading the font \"%s %s\"\n",
                 source.family, source.style);
    std::_Exit(1);
  }
  std::fprintf(stderr,
               "interface kit: cannot find the font \"%s %s\" (looked in the font "
               "configuration and at %s); install the package fonts-dejavu-core\n",
               source.family, source.style, source.debianFile);
  std::abort();
}

// The file of a face as the system's font configuration knows it, or "".
std::string SystemFontFile(FcConfig *system, const FaceSource &source) {
  if (system == nullptr) return "";
  FcPattern *pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(source.family));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(source.fcStyle));
  FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
  FcFontSet *fonts = FcFontList(system, pattern, objects);
  std::string file;
  for (int i = 0; fonts != nullptr && i < fonts->nfont && file.empty(); ++i) {
    FcChar8 *path = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch &&
        access(reinterpret_cast<const char *>(path), R_OK) == 0) {
      file = reinterpret_cast<const char *>(path);
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return file;
}

// Text in XML character data.
std::string Escaped(const char *text) {
  std::string out;
  for (; *text != '\0'; ++text) {
    switch (*text) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += *text;
    }
  }
  return out;
}

// The system's font folders and their caches, without its rules (which
// could change hinting or antialiasing); the colour emoji font for the
// family Pango asks for emoji; and the scaling of fonts made of bitmaps.
std::string FolderConfiguration(FcConfig *system) {
  std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
  if (system != nullptr) {
    FcStrList *folders = FcConfigGetFontDirs(system);
    for (FcChar8 *folder; folders != nullptr && (folder = FcStrListNext(folders)) != nullptr;) {
      xml += "<dir>" + Escaped(reinterpret_cast<const char *>(folder)) + "</dir>";
    }
    if (folders != nullptr) FcStrListDone(folders);
    FcStrList *caches = FcConfigGetCacheDirs(system);
    for (FcChar8 *cache; caches != nullptr && (cache = FcStrListNext(caches)) != nullptr;) {
      xml += "<cachedir>" + Escaped(reinterpret_cast<const char *>(cache)) + "</cachedir>";
    }
    if (caches != nullptr) FcStrListDone(caches);
  }
  xml +=
      "<alias><family>emoji</family><prefer><family>Noto Color Emoji</family></prefer></alias>"
      // Fonts of bitmaps alone (the colour emoji) are scaled from the size
      // of their bitmaps to the size asked for.
      "<match target=\"font\"><test name=\"outline\" compare=\"eq\"><bool>false</bool></test>"
      "<edit name=\"pixelsizefixupfactor\" mode=\"assign\"><divide>"
      "<name target=\"pattern\">pixelsize</name><name target=\"font\">pixelsize</name>"
      "</divide></edit></match>"
      "<match target=\"font\"><test name=\"outline\" compare=\"eq\"><bool>false</bool></test>"
      "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix>"
      "<name>pixelsizefixupfactor</name><double>0</double>"
      "<double>0</double><name>pixelsizefixupfactor</name>"
      "</matrix></times></edit>"
      "<edit name=\"size\" mode=\"assign\"><divide><name>size</name>"
      "<name>pixelsizefixupfactor</name></divide></edit></match>"
      "</fontconfig>";
  return xml;
}

class Library {
 public:
  // The three faces go into the configuration first, by file, then every
  // installed font for the characters they lack.
  Library() {
    errno = 0;  // so that only this loading's failures say out of memory
    FcConfig *system = FcInitLoadConfigAndFonts();
    fPrivate = FcConfigCreate();
    for (int i = 0; i < kFaceCount; ++i) {
      std::string file = SystemFontFile(system, kSources[i]);
      if (file.empty() && access(kSources[i].debianFile, R_OK) == 0) {
        file = kSources[i].debianFile;
      }
      if (file.empty()) FailMissingFont(kSources[i]);
      AddFace(file, kSources[i]);
    }
    const std::string folders = FolderConfiguration(system);
    FcConfigParseAndLoadFromMemory(fPrivate, reinterpret_cast<const FcChar8 *>(folders.c_str()),
                                   FcFalse);
    FcConfigBuildFonts(fPrivate);
    if (system != nullptr) FcConfigDestroy(system);
  }

  FcConfig *Configuration() const { return fPrivate; }

 private:
  // Adds the file to the private configuration and checks that it holds
  // the face.
  void AddFace(const std::string &file, const FaceSource &source) {
    const auto *path = reinterpret_cast<const FcChar8 *>(file.c_str());
    if (!FcConfigAppFontAddFile(fPrivate, path)) FailMissingFont(source);
    FcPattern *query = FcPatternCreate();
    FcPatternAddString(query, FC_FILE, path);
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8 *>(source.family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(fPrivate, query, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(query);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (!found) FailMissingFont(source);
  }

  FcConfig *fPrivate = nullptr;  // owned; only read after loading
};

// Made on first use and kept for the life of the program: windows may draw
// text from their threads until the very end.
Library &TheLibrary() {
  static Library *library = new Library();
  return *library;
}

// Length of the well-formed UTF-8 sequence at text[0..length), or 0.
size_t SequenceLength(const unsigned char *text, size_t length) {
  unsigned char lead = text[0];
  size_t needed;
  uint32_t minimum;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 2;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 3;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 4;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (length < needed) return 0;
  uint32_t code = lead & (0x7F >> needed);
  for (size_t i = 1; i < needed; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (text[i] & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return needed;
}

}  // namespace

FcConfig *FontFaces::Configuration() {
  return TheLibrary().Configuration();
}

int FontFaces::FaceIndex(const BFont &font) {
  return font.fFace;
}

bool FontFaces::IsBold(const BFont &font) {
  return font.fFace == BFont::kBoldFace;
}

const char *FontFaces::FamilyName(const BFont &font) {
  return kSources[font.fFace].family;
}

const char *FontFaces::StyleName(const BFont &font) {
  return kSources[font.fFace].style;
}

bool FontFaces::SetFace(BFont *font, const char *family, const char *style) {
  if (family == nullptr) return false;
  for (int i = 0; i < kFaceCount; ++i) {
    bool styleMatches = style == nullptr ? std::strcmp(kSources[i].style, "Book") == 0
                                         : std::strcmp(kSources[i].style, style) == 0;
    if (std::strcmp(kSources[i].family, family) == 0 && styleMatches) {
      font->fFace = static_cast<BFont::Face>(i);
      return true;
    }
  }
  return false;
}

std::string FontFaces::SanitizedUtf8(const char *text, size_t length) {
  std::string result;
  if (text == nullptr) return result;
  result.reserve(length);
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  size_t i = 0;
  while (i < length) {
    size_t sequence = SequenceLength(bytes + i, length - i);
    if (sequence == 0) {
      result += "\xEF\xBF\xBD";
      ++i;
    } else {
      result.append(text + i, sequence);
      i += sequence;
    }
  }
  return result;
}

}  // namespace interface_private
