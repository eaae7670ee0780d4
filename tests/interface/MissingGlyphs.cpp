// missing_glyphs TEXT...: for each text, one line: how many of its
// characters the plain font and its stand-ins have no glyph for (each would
// be drawn as a box showing its code), then the families that draw it.
// For the tests that check which scripts a set of fonts covers: the font
// configuration is the process's own (FONTCONFIG_FILE), read once at start.
#include <cstdio>
#include <string>

#include "platform/interface/Font.h"
#include "platform/interface/TextLayout.h"

using interface_private::GlyphRun;
using interface_private::TextLayout;

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    int missing = 0;
    std::string families;
    for (const GlyphRun &run : TextLayout::Runs(*be_plain_font, argv[i])) {
      for (uint32 glyph : run.glyphs) missing += glyph >= TextLayout::kMissingGlyph ? 1 : 0;
      families += (families.empty() ? "" : ",") + run.family;
    }
    std::printf("%d\t%s\n", missing, families.c_str());
  }
  return 0;
}
