// Finding, loading and caching the three faces.

#include "platform/interface/FontFaces.h"

#include "platform/interface/FontFallback.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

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

// Sets the bits of the characters of the first plane that `characters` holds.
void CopyPlane(const FcCharSet *characters, std::bitset<0x10000> *plane) {
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = 0;
  for (FcChar32 page = FcCharSetFirstPage(characters, map, &next);
       page != FC_CHARSET_DONE && page < 0x10000;
       page = FcCharSetNextPage(characters, map, &next)) {
    for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
      for (int bit = 0; bit < 32; ++bit) {
        if (map[word] & (1u << bit)) plane->set(page + word * 32 + bit);
      }
    }
  }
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

class Library {
 public:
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
      fFaces[i] = LoadFace(file, kSources[i], &fListed[i]);
    }
    if (system != nullptr) FcConfigDestroy(system);
    FcConfigDestroy(fPrivate);
    fPrivate = nullptr;
    fOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(fOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(fOptions, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(fOptions, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(fOptions, CAIRO_HINT_METRICS_ON);
  }

  cairo_scaled_font_t *Scaled(int face, float size) { return Scaled(fFaces[face], size); }

  // Whether the face's character set holds `code`, a character of the
  // first plane (a quick answer: a character outside it may still have a
  // glyph).
  bool Listed(int face, uint32_t code) const { return code < 0x10000 && fListed[face][code]; }

  // The same for any face (a fallback's); cached like the three faces'.
  cairo_scaled_font_t *Scaled(cairo_font_face_t *face, float size) {
    std::lock_guard<std::mutex> lock(fMutex);
    auto key = std::make_pair(face, size);
    auto found = fScaled.find(key);
    if (found != fScaled.end()) return found->second;
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t *scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, fOptions);
    fScaled.emplace(key, scaled);
    return scaled;
  }

 private:
  // Adds the file to the private configuration, checks that it holds the
  // face, and wraps it for cairo. cairo gets a pattern naming only the file
  // and index, so the cairo font options alone decide antialiasing and
  // hinting, and nothing of the configuration needs to outlive loading.
  // *listedPlane: the face's characters of the first plane, as fontconfig
  // reads them from the file.
  cairo_font_face_t *LoadFace(const std::string &file, const FaceSource &source,
                              std::bitset<0x10000> *listedPlane) {
    const auto *path = reinterpret_cast<const FcChar8 *>(file.c_str());
    if (!FcConfigAppFontAddFile(fPrivate, path)) FailMissingFont(source);
    FcPattern *query = FcPatternCreate();
    FcPatternAddString(query, FC_FILE, path);
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8 *>(source.family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, nullptr);
    FcFontSet *fonts = FcFontList(fPrivate, query, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(query);
    int index = 0;
    bool found = fonts != nullptr && fonts->nfont > 0;
    if (found) {
      FcPatternGetInteger(fonts->fonts[0], FC_INDEX, 0, &index);
      FcCharSet *listed = nullptr;
      if (FcPatternGetCharSet(fonts->fonts[0], FC_CHARSET, 0, &listed) == FcResultMatch) {
        CopyPlane(listed, listedPlane);
      }
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (!found) FailMissingFont(source);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, path);
    FcPatternAddInteger(pattern, FC_INDEX, index);
    cairo_font_face_t *face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) FailMissingFont(source);
    return face;
  }

  FcConfig *fPrivate = nullptr;
  cairo_font_face_t *fFaces[kFaceCount] = {};
  std::bitset<0x10000> fListed[kFaceCount];  // only read after loading
  cairo_font_options_t *fOptions = nullptr;
  std::mutex fMutex;
  std::map<std::pair<cairo_font_face_t *, float>, cairo_scaled_font_t *>
      fScaled;  // guarded by fMutex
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

// The code point of the well-formed UTF-8 sequence at text[at].
uint32_t FirstCode(const std::string &text, size_t at) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data() + at);
  const size_t length = SequenceLength(bytes, text.size() - at);
  if (length <= 1) return bytes[0];
  uint32_t code = bytes[0] & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
  return code;
}

// Whether the scaled font has a glyph for the one character in text[0..length):
// glyph 0 is the box of a character the font lacks.
bool HasGlyph(cairo_scaled_font_t *font, const char *text, size_t length) {
  cairo_glyph_t *glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text, static_cast<int>(length), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    return true;
  }
  const bool has = count == 1 && glyphs[0].index != 0;
  cairo_glyph_free(glyphs);
  return has;
}

}  // namespace

cairo_scaled_font_t *FontFaces::ScaledFont(const BFont &font) {
  return TheLibrary().Scaled(font.fFace, font.fSize);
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

std::vector<TextRun> FontFaces::Runs(const BFont &font, const std::string &utf8) {
  Library &library = TheLibrary();
  cairo_scaled_font_t *own = library.Scaled(font.fFace, font.fSize);
  std::vector<TextRun> runs;
  cairo_scaled_font_t *current = own;
  size_t runStart = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data() + at);
    const size_t length = std::max<size_t>(1, SequenceLength(bytes, utf8.size() - at));
    cairo_scaled_font_t *drawing = own;
    const uint32_t code = FirstCode(utf8, at);
    if (!library.Listed(font.fFace, code) && !HasGlyph(own, utf8.data() + at, length)) {
      const bool bold = font.fFace == BFont::kBoldFace;
      if (cairo_font_face_t *face = FontFallback::FaceFor(kSources[font.fFace].family, bold, code))
        drawing = library.Scaled(face, font.fSize);
    }
    if (drawing != current) {
      if (at > runStart) runs.push_back({current, utf8.substr(runStart, at - runStart)});
      current = drawing;
      runStart = at;
    }
    at += length;
  }
  if (utf8.size() > runStart) runs.push_back({current, utf8.substr(runStart)});
  return runs;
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
