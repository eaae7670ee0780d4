// BFont: measuring through Pango's layouts.

#include "platform/interface/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/Display.h"
#include "platform/interface/FontFaces.h"
#include "platform/interface/TextLayout.h"

using interface_private::FontFaces;
using interface_private::TextLayout;

namespace {

constexpr float kSystemFontSize = 12;  // at 96 dots per inch

}  // namespace

constinit BFont BFont::kPlain(BFont::kPlainFace, kSystemFontSize);
constinit BFont BFont::kBold(BFont::kBoldFace, kSystemFontSize);
constinit BFont BFont::kFixed(BFont::kFixedFace, kSystemFontSize);

namespace {

// The system fonts at the current display's text scale, in whole pixels.
void SizeSystemFonts(float scale) {
  const float size = std::max(1.0f, std::round(kSystemFontSize * scale));
  if (BFont::kPlain.Size() == size) return;  // read, never written, by windows
  BFont::kPlain.SetSize(size);
  BFont::kBold.SetSize(size);
  BFont::kFixed.SetSize(size);
}

// Every program of the kit follows its screen's text scale from the start.
[[maybe_unused]] const bool kFollowingTextScale =
    (display::Display::SetTextScaleObserver(&SizeSystemFonts), true);

}  // namespace

const BFont *const be_plain_font = &BFont::kPlain;
const BFont *const be_bold_font = &BFont::kBold;
const BFont *const be_fixed_font = &BFont::kFixed;

status_t BFont::SetFamilyAndStyle(const char *family, const char *style) {
  return FontFaces::SetFace(this, family, style) ? B_OK : B_NAME_NOT_FOUND;
}

void BFont::GetFamilyAndStyle(font_family *family, font_style *style) const {
  if (family != nullptr) {
    // strncpy writes no terminator when the name fills the space, so the last byte is set
    // separately.
    std::strncpy(*family, FontFaces::FamilyName(*this), sizeof(font_family) - 1);
    (*family)[sizeof(font_family) - 1] = '\0';
  }
  if (style != nullptr) {
    std::strncpy(*style, FontFaces::StyleName(*this), sizeof(font_style) - 1);
    (*style)[sizeof(font_style) - 1] = '\0';
  }
}

// Keeps the size between 1 and 10000. The comparison is false for NaN, which therefore becomes 1.
void BFont::SetSize(float size) {
  // NaN is not kept: it would poison every measurement.
  fSize = size >= 1.0f ? std::min(size, 10000.0f) : 1.0f;
}

float BFont::StringWidth(const char *string) const {
  return string == nullptr ? 0.0f : StringWidth(string, static_cast<int32>(std::strlen(string)));
}

float BFont::StringWidth(const char *string, int32 length) const {
  if (string == nullptr || length <= 0) return 0.0f;
  // The length counts bytes and is cut at the terminator, so "abc" with length 10 measures three
  // bytes.
  size_t available = strnlen(string, static_cast<size_t>(length));
  return TextLayout::Width(*this, FontFaces::SanitizedUtf8(string, available));
}

void BFont::GetHeight(font_height *height) const {
  if (height != nullptr) *height = TextLayout::Height(*this);
}

float BFont::AverageCharWidth() const {
  static constexpr char kSentence[] = "The quick brown fox jumps over the lazy dog.";
  return StringWidth(kSentence) / (sizeof(kSentence) - 1);
}
