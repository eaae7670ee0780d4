/*
 * Type codes of the platform: four ASCII characters packed into a 32-bit
 * number, the first character in the most significant byte.
 */
#ifndef PLATFORM_KERNEL_TYPE_CONSTANTS_H
#define PLATFORM_KERNEL_TYPE_CONSTANTS_H

#include "SupportDefs.h"

/* Packs four characters into one number with shifts, which gives the same value on machines of
   either byte order and a constant that an enum can use. Widening each character to uint32 first
   keeps the shift by 24 out of signed arithmetic: 'B', 'O', 'O', 'L' gives 0x424F4F4C. */
#define PLATFORM_FOUR_CHAR(a, b, c, d) \
  ((type_code)(((uint32)(a) << 24) | ((uint32)(b) << 16) | ((uint32)(c) << 8) | (uint32)(d)))

/* Each first character is ASCII, so the values stay below 0x80000000 and fit the int that C
   traditionally requires of an enum constant. 'LONG' means 32 bits here, whatever the size of a C
   long. */
enum {
  B_ANY_TYPE = PLATFORM_FOUR_CHAR('A', 'N', 'Y', 'T'),
  B_BOOL_TYPE = PLATFORM_FOUR_CHAR('B', 'O', 'O', 'L'),
  B_CHAR_TYPE = PLATFORM_FOUR_CHAR('C', 'H', 'A', 'R'),
  B_DOUBLE_TYPE = PLATFORM_FOUR_CHAR('D', 'B', 'L', 'E'),
  B_FLOAT_TYPE = PLATFORM_FOUR_CHAR('F', 'L', 'O', 'T'),
  B_INT8_TYPE = PLATFORM_FOUR_CHAR('B', 'Y', 'T', 'E'),
  B_INT16_TYPE = PLATFORM_FOUR_CHAR('S', 'H', 'R', 'T'),
  B_INT32_TYPE = PLATFORM_FOUR_CHAR('L', 'O', 'N', 'G'),
  B_INT64_TYPE = PLATFORM_FOUR_CHAR('L', 'L', 'N', 'G'),
  B_UINT8_TYPE = PLATFORM_FOUR_CHAR('U', 'B', 'Y', 'T'),
  B_UINT16_TYPE = PLATFORM_FOUR_CHAR('U', 'S', 'H', 'T'),
  B_UINT32_TYPE = PLATFORM_FOUR_CHAR('U', 'L', 'N', 'G'),
  B_UINT64_TYPE = PLATFORM_FOUR_CHAR('U', 'L', 'L', 'G'),
  B_MESSAGE_TYPE = PLATFORM_FOUR_CHAR('M', 'S', 'G', 'G'),
  B_MIME_STRING_TYPE = PLATFORM_FOUR_CHAR('M', 'I', 'M', 'S'),
  B_POINTER_TYPE = PLATFORM_FOUR_CHAR('P', 'N', 'T', 'R'),
  B_POINT_TYPE = PLATFORM_FOUR_CHAR('B', 'P', 'N', 'T'),
  B_RAW_TYPE = PLATFORM_FOUR_CHAR('R', 'A', 'W', 'T'),
  B_RECT_TYPE = PLATFORM_FOUR_CHAR('R', 'E', 'C', 'T'),
  B_RGB_COLOR_TYPE = PLATFORM_FOUR_CHAR('R', 'G', 'B', 'C'),
  B_STRING_TYPE = PLATFORM_FOUR_CHAR('C', 'S', 'T', 'R')
};

#endif /* PLATFORM_KERNEL_TYPE_CONSTANTS_H */
