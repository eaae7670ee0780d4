// LeakSanitizer's hook for built-in suppressions, compiled only into
// sanitizer builds, where it becomes part of every program that links the
// display library (the toolkit's programs, its tests and the fuzz targets).
//
// libdbus, which SDL starts for the screen saver and input methods, keeps a
// buffer until the process ends. fontconfig links the parts of its patterns
// by offsets rather than pointers, which the sanitizer cannot follow, and
// Pango's font map drops the font lists of the configuration it starts with
// once the interface kit gives it its own: both only inside fontconfig's
// allocations.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n";
}
