// ThreadSanitizer's hook for built-in suppressions, compiled into the
// controls' tests only. Several windows draw at once here (a pop-up list
// and its window, an alert and the window waiting on it). cairo, which is
// not built with the sanitizer, hands objects between threads through
// lock-free pools whose atomic operations the sanitizer cannot see, so it
// reports their reuse as races inside cairo. Only reports from cairo's own
// code are suppressed. FreeType, which cairo calls under its own font locks
// (unseen once cairo's calls are ignored), is treated alike; so are the
// text libraries (see tests/TextLibrariesTsanSuppressions.h).
#include "tests/TextLibrariesTsanSuppressions.h"

extern "C" const char *__tsan_default_suppressions() {
  return "called_from_lib:libcairo.so\n"
         "race:libcairo.so\n"
         "called_from_lib:libfreetype.so\n" TEXT_LIBRARIES_TSAN_SUPPRESSIONS;
}
