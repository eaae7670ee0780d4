// ThreadSanitizer suppressions for the libraries that lay out and draw
// text, for the test programs whose windows draw text on their own threads.
// None of these libraries is built with the sanitizer. Pango sorts fonts
// for a font map on a worker thread of its own and hands the results over
// with glib's locks, and fontconfig shares its configurations, patterns
// and names between threads through atomic reference counts and
// compare-and-swap lists; the sanitizer sees neither and reports the
// hand-overs as races inside those libraries. Locks that one of them takes
// and another releases (Pango unlocking a face that cairo or fontconfig
// locked, glib's locks taken for GObject's type system) look unbalanced
// unless the calls of all of them, glib's and HarfBuzz's too, are ignored
// alike. Only reports from the
// libraries' own code are suppressed: the kit calls Pango only with its
// text mutex held (platform/interface/TextLayout.h).
#ifndef TESTS_TEXT_LIBRARIES_TSAN_SUPPRESSIONS_H
#define TESTS_TEXT_LIBRARIES_TSAN_SUPPRESSIONS_H

#define TEXT_LIBRARIES_TSAN_SUPPRESSIONS   \
  "called_from_lib:libfontconfig.so\n"     \
  "race:libfontconfig.so\n"                \
  "called_from_lib:libpango-1.0.so\n"      \
  "called_from_lib:libpangoft2-1.0.so\n"   \
  "called_from_lib:libpangocairo-1.0.so\n" \
  "called_from_lib:libharfbuzz.so\n"       \
  "called_from_lib:libgobject-2.0.so\n"    \
  "called_from_lib:libglib-2.0.so\n"

#endif  // TESTS_TEXT_LIBRARIES_TSAN_SUPPRESSIONS_H
