// Texts that stand for exactly one thing: whether a text converts back to
// the very thing it was made from, and the text of a thing that does.
//
// The library prints doubles and floats with six significant digits and
// cuts long strings, so its text of a thing may name another thing. The
// window writes such a text into a field only when it names the same
// thing, and a pair picked from the picture is written with all the digits
// and characters that name it.
#ifndef APPLICATION_EXACT_THING_TEXT_H
#define APPLICATION_EXACT_THING_TEXT_H

#include <string>

#include "library/AVLDupTree.h"

// True when the two things of one type are the same thing: the same bits
// for numbers (so 0 and -0 differ, and a NaN equals only itself), the same
// characters for strings (a NULL string is the empty one). False for an
// unsupported type.
// The text of a string thing; a long-form thing with no string is "".
const char *StringOfThing(AVLDupThingConstPointer ThingPntr);

bool SameThing(AVLDupThingConstPointer APntr, AVLDupThingConstPointer BPntr, type_code Type);

// True when Text, converted as the library converts a field's text, gives
// exactly *ThingPntr back.
bool TextNamesThing(const char *TextPntr, AVLDupThingConstPointer ThingPntr, type_code Type);

// A text that converts back to exactly *ThingPntr: the shortest digits that
// do for a float or double, the library's text for integers, the whole
// string for strings. False when there is none (an unsupported type, or
// memory ran out while checking).
bool ExactTextOfThing(AVLDupThingConstPointer ThingPntr, type_code Type, std::string *TextPntr);

#endif  // APPLICATION_EXACT_THING_TEXT_H
