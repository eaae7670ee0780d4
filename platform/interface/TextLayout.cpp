// Pango's font map, context and layouts behind the kit's text, and the
// caches that keep measuring cheap on the drawing path.

#include "platform/interface/TextLayout.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/interface/FontFaces.h"

namespace interface_private {

namespace {

// Each glyph advances by its own hinted advance, as when the glyphs are
// drawn one after the other; shaping that scripts need (joining, marks,
// conjuncts, required ligatures such as lām-alif) stays on.
constexpr const char *kFontFeatures = "kern 0, liga 0, clig 0";
constexpr char kFirstTabled = ' ', kLastTabled = '~';
// Layouts and widths kept per font and per text; beyond these the cache
// starts again (sizes and texts are few in practice). Each font keeps the
// layouts of the texts it laid out last, so that a long text (a field's)
// drawn in turn with short ones (its label's) is not laid out again.
constexpr size_t kMaxLayouts = 64;
constexpr size_t kLayoutsPerFont = 4;
constexpr size_t kMaxWidths = 8192;

static_assert(TextLayout::kMissingGlyph == PANGO_GLYPH_UNKNOWN_FLAG);

using FontKey = std::pair<int, float>;  // face, size

// The widths of the printable ASCII characters in one font.
using AsciiWidths = std::array<float, kLastTabled - kFirstTabled + 1>;

class Shaper {
 public:
  Shaper() {
    fFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fFontMap), FontFaces::Configuration());
    fContext = pango_font_map_create_context(fFontMap);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(fContext, options);
    cairo_font_options_destroy(options);
    // Sizes are pixels per em; the language does not follow the locale, so
    // every run picks the same fonts.
    pango_cairo_context_set_resolution(fContext, 72);
    pango_context_set_language(fContext, pango_language_from_string("en"));
    fAttributes = pango_attr_list_new();
    pango_attr_list_insert(fAttributes, pango_attr_font_features_new(kFontFeatures));
  }

  std::mutex &Mutex() { return fMutex; }

  // The layout of `font` holding `utf8`; fMutex must be held. Owned by the
  // cache, valid until the next call.
  PangoLayout *Layout(const BFont &font, const std::string &utf8) {
    std::vector<PangoLayout *> &layouts = LayoutsOf(font);
    // Most recently used first: the one holding the text, else the last.
    auto holding = std::find_if(layouts.begin(), layouts.end(), [&](PangoLayout *layout) {
      return utf8 == std::string_view(pango_layout_get_text(layout));
    });
    if (holding == layouts.end()) {
      if (layouts.size() < kLayoutsPerFont) layouts.push_back(NewLayout(font));
      holding = layouts.end() - 1;
      pango_layout_set_text(*holding, utf8.data(), static_cast<int>(utf8.size()));
    }
    std::rotate(layouts.begin(), holding, holding + 1);
    return layouts.front();
  }

  // fMutex must be held.
  float Width(const BFont &font, const std::string &utf8) {
    const auto key = std::make_pair(Key(font), utf8);
    auto known = fWidths.find(key);
    if (known != fWidths.end()) return known->second;
    PangoRectangle logical;
    pango_layout_get_extents(Layout(font, utf8), nullptr, &logical);
    const float width = static_cast<float>(logical.width) / PANGO_SCALE;
    if (fWidths.size() >= kMaxWidths) fWidths.clear();
    fWidths.emplace(key, width);
    return width;
  }

  // The table of `font`, made on first use; never changed or freed after.
  const AsciiWidths *Ascii(const BFont &font) {
    std::lock_guard<std::mutex> lock(fMutex);
    std::unique_ptr<AsciiWidths> &table = fAscii[Key(font)];
    if (!table) {
      table = std::make_unique<AsciiWidths>();
      for (char c = kFirstTabled; c <= kLastTabled; ++c) {
        (*table)[c - kFirstTabled] = Width(font, std::string(1, c));
      }
    }
    return table.get();
  }

  font_height Height(const BFont &font) {
    std::lock_guard<std::mutex> lock(fMutex);
    auto known = fHeights.find(Key(font));
    if (known != fHeights.end()) return known->second;
    PangoFont *loaded =
        pango_context_load_font(fContext, pango_layout_get_font_description(LayoutOf(font)));
    font_height height = {0, 0, 0};
    if (loaded != nullptr) {
      cairo_font_extents_t extents;
      cairo_scaled_font_extents(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded)),
                                &extents);
      height.ascent = static_cast<float>(extents.ascent);
      height.descent = static_cast<float>(extents.descent);
      height.leading =
          static_cast<float>(std::max(0.0, extents.height - extents.ascent - extents.descent));
      g_object_unref(loaded);
    }
    fHeights.emplace(Key(font), height);
    return height;
  }

 private:
  static FontKey Key(const BFont &font) {
    return {static_cast<int>(FontFaces::FaceIndex(font)), font.Size()};
  }

  // A layout of `font`, whatever text it holds.
  PangoLayout *LayoutOf(const BFont &font) {
    std::vector<PangoLayout *> &layouts = LayoutsOf(font);
    if (layouts.empty()) layouts.push_back(NewLayout(font));
    return layouts.front();
  }

  // The layouts of `font`, most recently used first (none at first).
  std::vector<PangoLayout *> &LayoutsOf(const BFont &font) {
    auto known = fLayouts.find(Key(font));
    if (known != fLayouts.end()) return known->second;
    if (fLayouts.size() >= kMaxLayouts) {
      for (auto &entry : fLayouts) {
        for (PangoLayout *layout : entry.second) g_object_unref(layout);
      }
      fLayouts.clear();
    }
    return fLayouts[Key(font)];
  }

  PangoLayout *NewLayout(const BFont &font) {
    PangoLayout *layout = pango_layout_new(fContext);
    PangoFontDescription *description = pango_font_description_new();
    pango_font_description_set_family(description, FontFaces::FamilyName(font));
    pango_font_description_set_weight(
        description, FontFaces::IsBold(font) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, font.Size() * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_attributes(layout, fAttributes);
    return layout;
  }

  std::mutex fMutex;
  // All guarded by fMutex.
  PangoFontMap *fFontMap = nullptr;
  PangoContext *fContext = nullptr;
  PangoAttrList *fAttributes = nullptr;
  std::map<FontKey, std::vector<PangoLayout *>> fLayouts;
  std::map<std::pair<FontKey, std::string>, float> fWidths;
  std::map<FontKey, std::unique_ptr<AsciiWidths>> fAscii;
  std::map<FontKey, font_height> fHeights;
};

// Made on first use and kept for the life of the program: windows may draw
// text from their threads until the very end.
Shaper &TheShaper() {
  static Shaper *shaper = new Shaper();
  return *shaper;
}

bool IsTabled(const std::string &utf8) {
  return std::all_of(utf8.begin(), utf8.end(),
                     [](char c) { return c >= kFirstTabled && c <= kLastTabled; });
}

// The table of the font last measured on this thread, to skip the lookup.
const AsciiWidths *AsciiTable(const BFont &font) {
  thread_local BFont lastFont;
  thread_local const AsciiWidths *lastTable = nullptr;
  if (lastTable == nullptr || !(lastFont == font)) {
    lastTable = TheShaper().Ascii(font);
    lastFont = font;
  }
  return lastTable;
}

// Byte offsets where clusters of glyphs start, and the text's length: a
// caret never stops inside a cluster (a ligature, a syllable).
std::vector<int32> ClusterStarts(PangoLayout *layout, int32 length) {
  std::vector<int32> starts{length};
  PangoLayoutLine *line = pango_layout_get_line_readonly(layout, 0);
  for (GSList *run = line != nullptr ? line->runs : nullptr; run != nullptr; run = run->next) {
    const auto *glyphs = static_cast<PangoGlyphItem *>(run->data);
    for (int i = 0; i < glyphs->glyphs->num_glyphs; ++i) {
      starts.push_back(glyphs->item->offset + glyphs->glyphs->log_clusters[i]);
    }
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// The stops of the text that `layout` holds.
TextStops StopsOf(PangoLayout *layout, const std::string &utf8) {
  TextStops stops;
  const auto length = static_cast<int32>(utf8.size());
  const std::vector<int32> clusters = ClusterStarts(layout, length);
  int count = 0;
  const PangoLogAttr *attributes = pango_layout_get_log_attrs_readonly(layout, &count);
  int32 offset = 0;
  for (int i = 0; i < count; ++i) {
    const PangoLogAttr &at = attributes[i];
    if (at.is_cursor_position && std::binary_search(clusters.begin(), clusters.end(), offset)) {
      stops.cursor.push_back(offset);
    }
    if (at.is_word_boundary || offset == 0 || offset == length) stops.segments.push_back(offset);
    if (at.is_word_start) stops.wordStarts.push_back(offset);
    if (at.backspace_deletes_character && offset > 0 && !stops.cursor.empty() &&
        stops.cursor.back() == offset) {
      stops.backspaceOne.push_back(offset);
    }
    if (offset >= length) break;
    offset = static_cast<int32>(g_utf8_next_char(utf8.data() + offset) - utf8.data());
  }
  if (stops.cursor.empty() || stops.cursor.front() != 0)
    stops.cursor.insert(stops.cursor.begin(), 0);
  if (stops.cursor.back() != length) stops.cursor.push_back(length);
  return stops;
}

float CaretXOf(PangoLayout *layout, int32 offset) {
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout, offset, &strong, nullptr);
  return static_cast<float>(strong.x) / PANGO_SCALE;
}

// A cluster of glyphs as the line shows it: where its bytes start, its
// left and right edges (Pango units from the line's left end) and the
// embedding level of its run (odd: laid right to left).
struct ClusterBox {
  int32 start;
  int left, right;
  int level;
};

// The clusters of a laid-out line in logical order, one at a time. The
// runs of the line are in visual order; sorted by their first byte they
// are in logical order, and within a run a left-to-right run's clusters
// go forwards, a right-to-left run's backwards.
class LogicalClusters {
 public:
  explicit LogicalClusters(PangoLayoutLine *line) {
    int x = 0;
    for (GSList *run = line != nullptr ? line->runs : nullptr; run != nullptr; run = run->next) {
      auto *item = static_cast<PangoGlyphItem *>(run->data);
      const int width = pango_glyph_string_get_width(item->glyphs);
      if (item->glyphs->num_glyphs > 0) fRuns.push_back({item, x, width});
      x += width;
    }
    std::sort(fRuns.begin(), fRuns.end(), [](const PlacedRun &a, const PlacedRun &b) {
      return a.item->item->offset < b.item->item->offset;
    });
    StartRun();
  }

  // The next cluster; false after the last.
  bool Next(ClusterBox *box) {
    while (fRun < fRuns.size()) {
      const PlacedRun &placed = fRuns[fRun];
      const PangoGlyphString *glyphs = placed.item->glyphs;
      const bool backwards = placed.item->item->analysis.level % 2 == 1;
      if (fGlyph < glyphs->num_glyphs) {
        // The glyphs of one cluster lie side by side.
        const int cluster = glyphs->log_clusters[Glyph(backwards)];
        box->start = placed.item->item->offset + cluster;
        box->level = placed.item->item->analysis.level;
        int width = 0;
        for (; fGlyph < glyphs->num_glyphs && glyphs->log_clusters[Glyph(backwards)] == cluster;
             ++fGlyph) {
          width += glyphs->glyphs[Glyph(backwards)].geometry.width;
        }
        if (backwards) {
          box->right = fPen;
          box->left = fPen -= width;
        } else {
          box->left = fPen;
          box->right = fPen += width;
        }
        return true;
      }
      ++fRun;
      StartRun();
    }
    return false;
  }

 private:
  struct PlacedRun {
    PangoGlyphItem *item;
    int left, width;  // Pango units
  };

  int Glyph(bool backwards) const {
    return backwards ? fRuns[fRun].item->glyphs->num_glyphs - 1 - fGlyph : fGlyph;
  }
  void StartRun() {
    fGlyph = 0;
    if (fRun >= fRuns.size()) return;
    const PlacedRun &placed = fRuns[fRun];
    const bool backwards = placed.item->item->analysis.level % 2 == 1;
    fPen = backwards ? placed.left + placed.width : placed.left;
  }

  std::vector<PlacedRun> fRuns;
  size_t fRun = 0;
  int fGlyph = 0;  // glyphs of the current run taken so far
  int fPen = 0;    // the edge the next cluster of the run starts at
};

// Calls `each(stop, caret)` for every stop, ascending, with the place of
// its strong caret (Pango units, as pango_layout_get_cursor_pos gives it),
// in one pass over the line's clusters. The strong caret is where a
// character of the line's own direction typed there would go: after the
// character before the stop when that one is of the line's direction and
// not embedded deeper than the character after it (the start of the line
// counts as such), else before the character after the stop (the end of
// the line, its far end).
template <typename Each>
void ForEachStrongCaret(PangoLayout *layout, const std::vector<int32> &stops, int32 length,
                        Each each) {
  PangoLayoutLine *line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr) return;
  PangoRectangle logical;
  pango_layout_line_get_extents(line, nullptr, &logical);
  PangoLayoutIter *iterator = pango_layout_get_iter(layout);
  PangoRectangle lineExtents;
  pango_layout_iter_get_line_extents(iterator, nullptr, &lineExtents);
  pango_layout_iter_free(iterator);
  const bool lineBackwards = line->resolved_dir == PANGO_DIRECTION_RTL;
  const int baseLevel = lineBackwards ? 1 : 0;
  const int lineStart = lineBackwards ? logical.width : 0;
  const int lineEnd = lineBackwards ? 0 : logical.width;

  LogicalClusters clusters(line);
  ClusterBox before{0, lineStart, lineStart, baseLevel};  // the cluster that ends at the stop
  ClusterBox after{0, 0, 0, baseLevel};                   // the first not before it
  bool haveAfter = clusters.Next(&after);
  for (int32 stop : stops) {
    while (haveAfter && after.start < stop) {
      before = after;
      haveAfter = clusters.Next(&after);
    }
    int beforeLevel = baseLevel, beforeTrailing = lineStart;
    if (stop > 0) {
      beforeLevel = before.level;
      beforeTrailing = before.level % 2 == 1 ? before.left : before.right;
    }
    int afterLevel = baseLevel, afterLeading = lineEnd;
    if (stop < length && haveAfter) {
      afterLevel = after.level;
      afterLeading = after.level % 2 == 1 ? after.right : after.left;
    }
    const bool beforeInLineDirection = beforeLevel % 2 == baseLevel;
    const bool beforeHolds =
        beforeInLineDirection && (afterLevel % 2 != beforeLevel % 2 || beforeLevel < afterLevel);
    each(stop, lineExtents.x + (beforeHolds ? beforeTrailing : afterLeading));
  }
}

}  // namespace

float TextLayout::Width(const BFont &font, const std::string &utf8) {
  if (utf8.empty()) return 0;
  if (IsTabled(utf8)) {
    const AsciiWidths &widths = *AsciiTable(font);
    float width = 0;
    for (char c : utf8) width += widths[c - kFirstTabled];
    return width;
  }
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  return shaper.Width(font, utf8);
}

double TextLayout::LineWidth(const BFont &font, const std::string &utf8) {
  if (utf8.empty()) return 0;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  PangoLayoutLine *line = pango_layout_get_line_readonly(shaper.Layout(font, utf8), 0);
  int64_t units = 0;
  for (GSList *run = line != nullptr ? line->runs : nullptr; run != nullptr; run = run->next) {
    const PangoGlyphString *glyphs = static_cast<PangoGlyphItem *>(run->data)->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) units += glyphs->glyphs[i].geometry.width;
  }
  return static_cast<double>(units) / PANGO_SCALE;
}

void TextLayout::Draw(cairo_t *context, const BFont &font, const std::string &utf8) {
  if (utf8.empty()) return;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  PangoLayoutLine *line = pango_layout_get_line_readonly(shaper.Layout(font, utf8), 0);
  if (line != nullptr) pango_cairo_show_layout_line(context, line);
}

font_height TextLayout::Height(const BFont &font) {
  return TheShaper().Height(font);
}

std::vector<GlyphRun> TextLayout::Runs(const BFont &font, const std::string &utf8) {
  std::vector<GlyphRun> runs;
  if (utf8.empty()) return runs;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  PangoLayoutLine *line = pango_layout_get_line_readonly(shaper.Layout(font, utf8), 0);
  for (GSList *run = line != nullptr ? line->runs : nullptr; run != nullptr; run = run->next) {
    const auto *item = static_cast<PangoGlyphItem *>(run->data);
    GlyphRun out;
    PangoFontDescription *description = pango_font_describe(item->item->analysis.font);
    out.family = pango_font_description_get_family(description);
    pango_font_description_free(description);
    out.rightToLeft = item->item->analysis.level % 2 == 1;
    for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
      out.glyphs.push_back(item->glyphs->glyphs[i].glyph);
    }
    out.start = item->item->offset;
    out.end = item->item->offset + item->item->length;
    runs.push_back(std::move(out));
  }
  return runs;
}

TextStops TextLayout::Stops(const BFont &font, const std::string &utf8) {
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  return StopsOf(shaper.Layout(font, utf8), utf8);
}

float TextLayout::CaretX(const BFont &font, const std::string &utf8, int32 offset) {
  if (utf8.empty()) return 0;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  return CaretXOf(shaper.Layout(font, utf8), offset);
}

int32 TextLayout::OffsetAt(const BFont &font, const std::string &utf8,
                           const std::vector<int32> &cursorStops, float x) {
  if (utf8.empty() || cursorStops.empty()) return 0;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  // Carets of neighbouring stops may lie far apart in mixed-direction text:
  // the nearest one wins, whichever its offset.
  int32 best = cursorStops.front();
  float bestDistance = INFINITY;
  ForEachStrongCaret(shaper.Layout(font, utf8), cursorStops, static_cast<int32>(utf8.size()),
                     [&](int32 stop, int caret) {
                       const float distance =
                           std::fabs(static_cast<float>(caret) / PANGO_SCALE - x);
                       if (distance < bestDistance) {
                         bestDistance = distance;
                         best = stop;
                       }
                     });
  return best;
}

namespace {

// True when every run of the layout's line has an even (left-to-right)
// embedding level and the line itself runs left to right.
bool RunsAllLeftToRight(PangoLayout *layout) {
  PangoLayoutLine *line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr || line->resolved_dir != PANGO_DIRECTION_LTR) return false;
  for (GSList *run = line->runs; run != nullptr; run = run->next) {
    const auto *item = static_cast<const PangoGlyphItem *>(run->data)->item;
    if (item->analysis.level % 2 != 0) return false;
  }
  return true;
}

}  // namespace

int32 TextLayout::VisuallyNext(const BFont &font, const std::string &utf8,
                               const std::vector<int32> &cursorStops, int32 offset, bool toRight) {
  const auto length = static_cast<int32>(utf8.size());
  if (utf8.empty()) return 0;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  PangoLayout *layout = shaper.Layout(font, utf8);
  // A line whose runs all go left to right shows its stops in their own
  // order: the neighbouring stop, found without Pango's moves, each of which
  // costs a walk over the whole line.
  if (RunsAllLeftToRight(layout)) {
    if (toRight) {
      const auto next = std::upper_bound(cursorStops.begin(), cursorStops.end(), offset);
      return next != cursorStops.end() ? *next : offset;
    }
    const auto next = std::lower_bound(cursorStops.begin(), cursorStops.end(), offset);
    return next != cursorStops.begin() ? *(next - 1) : offset;
  }
  // Pango stops at each of its own cursor positions; a stop of ours is
  // one of them, so at most one move per character is needed.
  int index = std::clamp(offset, 0, length), trailing = 0;
  for (int32 moves = 0; moves <= length; ++moves) {
    int nextIndex = 0, nextTrailing = 0;
    pango_layout_move_cursor_visually(layout, TRUE, index, trailing, toRight ? 1 : -1, &nextIndex,
                                      &nextTrailing);
    if (nextIndex < 0 || nextIndex == G_MAXINT) return offset;  // past the line's end
    index = nextIndex;
    trailing = nextTrailing;
    const char *at = utf8.data() + std::min(index, length);
    for (int i = 0; i < trailing && at < utf8.data() + length; ++i) at = g_utf8_next_char(at);
    const auto position = static_cast<int32>(at - utf8.data());
    if (std::binary_search(cursorStops.begin(), cursorStops.end(), position)) return position;
  }
  return offset;
}

std::vector<TextSpan> TextLayout::Spans(const BFont &font, const std::string &utf8, int32 start,
                                        int32 end) {
  std::vector<TextSpan> spans;
  if (utf8.empty() || start >= end) return spans;
  Shaper &shaper = TheShaper();
  std::lock_guard<std::mutex> lock(shaper.Mutex());
  PangoLayoutLine *line = pango_layout_get_line_readonly(shaper.Layout(font, utf8), 0);
  int *ranges = nullptr;
  int count = 0;
  if (line != nullptr) pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
  for (int i = 0; i < count; ++i) {
    spans.push_back({static_cast<float>(ranges[2 * i]) / PANGO_SCALE,
                     static_cast<float>(ranges[2 * i + 1]) / PANGO_SCALE});
  }
  g_free(ranges);
  return spans;
}

}  // namespace interface_private
