// The text libraries beneath the interface kit (Pango, and GLib beneath
// it) end the program at once with a trap when they cannot make a thread or
// allocate memory: they have no way to report either. A program that would
// rather end its own way (one line, a status of its choosing) sets a
// handler here, which those two failures call, on whichever thread they
// happen, with a short reason ("a text library cannot create a thread").
// The handler must end the program; if it returns, the trap follows as
// before. Any other fatal error of those libraries still traps.
#ifndef PLATFORM_INTERFACE_TEXT_LIBRARY_EXHAUSTION_H
#define PLATFORM_INTERFACE_TEXT_LIBRARY_EXHAUSTION_H

typedef void (*text_library_exhaustion_handler)(const char *reason);

// Sets the handler (NULL: none, the trap alone). Thread-safe.
void set_text_library_exhaustion_handler(text_library_exhaustion_handler handler);

#endif  // PLATFORM_INTERFACE_TEXT_LIBRARY_EXHAUSTION_H
