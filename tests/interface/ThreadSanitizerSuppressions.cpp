// ThreadSanitizer's hook for built-in suppressions, compiled into the
// interface kit's tests only: windows here draw text on their own threads.
// cairo, which is not built with the sanitizer, shares its scaled fonts and
// glyph caches between threads under locks and lock-free pools that the
// sanitizer sees only in part, as the controls' tests explain; so are the
// text libraries (see tests/TextLibrariesTsanSuppressions.h). Only reports
// from the libraries' own code are suppressed.
#include "tests/TextLibrariesTsanSuppressions.h"

extern "C" const char *__tsan_default_suppressions() {
  return "called_from_lib:libcairo.so\n"
         "race:libcairo.so\n"
         "called_from_lib:libfreetype.so\n" TEXT_LIBRARIES_TSAN_SUPPRESSIONS;
}
