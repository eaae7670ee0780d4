// Finding, loading and caching the faces that stand in for missing glyphs.

#include "platform/interface/FontFallback.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace interface_private {

namespace {

class Fallbacks {
 public:
  cairo_font_face_t *FaceFor(const char *family, bool bold, uint32_t code) {
    std::lock_guard<std::mutex> lock(fMutex);
    const auto key = std::make_pair(std::make_pair(std::string(family), bold), code);
    auto known = fByCharacter.find(key);
    if (known != fByCharacter.end()) return known->second;
    cairo_font_face_t *face = nullptr;
    if (FcFontSet *candidates = Candidates(key.first)) {
      for (int i = 0; i < candidates->nfont && face == nullptr; ++i) {
        if (Holds(candidates->fonts[i], code)) face = Load(candidates->fonts[i]);
      }
    }
    fByCharacter.emplace(key, face);
    return face;
  }

 private:
  using Base = std::pair<std::string, bool>;  // family, bold

  // Every installed font, best match for the base first; nullptr when the
  // configuration cannot be read. The configuration goes right after the
  // sort (about 10 ms, once per base): the sorted fonts keep what they
  // refer to, and a configuration kept for good would hold memory that no
  // pointer of ours leads to. Called with fMutex held.
  FcFontSet *Candidates(const Base &base) {
    auto sorted = fSorted.find(base);
    if (sorted != fSorted.end()) return sorted->second;
    FcFontSet *fonts = nullptr;
    if (FcConfig *config = FcInitLoadConfigAndFonts()) {
      FcPattern *pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(base.first.c_str()));
      FcPatternAddInteger(pattern, FC_WEIGHT, base.second ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
      FcPatternDestroy(pattern);
      FcConfigDestroy(config);
    }
    fSorted.emplace(base, fonts);
    return fonts;
  }

  static bool Holds(FcPattern *font, uint32_t code) {
    FcCharSet *characters = nullptr;
    FcChar8 *file = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, code) &&
           FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
           access(reinterpret_cast<const char *>(file), R_OK) == 0;
  }

  // The face of a font's file, loaded once. As for the three faces, cairo
  // gets only the file and index, so the cairo font options alone decide
  // antialiasing and hinting. A font is not emboldened for a bold base:
  // cairo's emboldening adds half pixels to the hinted advances.
  cairo_font_face_t *Load(FcPattern *font) {
    FcChar8 *file = nullptr;
    int index = 0;
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const auto key = std::make_pair(std::string(reinterpret_cast<const char *>(file)), index);
    auto loaded = fFaces.find(key);
    if (loaded != fFaces.end()) return loaded->second;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, file);
    FcPatternAddInteger(pattern, FC_INDEX, index);
    cairo_font_face_t *face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      face = nullptr;
    }
    fFaces.emplace(key, face);
    return face;
  }

  std::mutex fMutex;
  // All guarded by fMutex; nothing is ever removed.
  std::map<Base, FcFontSet *> fSorted;
  std::map<std::pair<Base, uint32_t>, cairo_font_face_t *> fByCharacter;
  std::map<std::pair<std::string, int>, cairo_font_face_t *> fFaces;  // by file and index
};

// Kept for the life of the program, like the three faces.
Fallbacks &TheFallbacks() {
  static Fallbacks *fallbacks = new Fallbacks();
  return *fallbacks;
}

}  // namespace

cairo_font_face_t *FontFallback::FaceFor(const char *family, bool bold, uint32_t code) {
  return family == nullptr ? nullptr : TheFallbacks().FaceFor(family, bold, code);
}

}  // namespace interface_private
