/*
 * Basic fixed-width types of the platform layer.
 *
 * C-compatible: the tree library's public header includes this file and must
 * compile with a C compiler.
 */
#ifndef PLATFORM_KERNEL_SUPPORT_DEFS_H
#define PLATFORM_KERNEL_SUPPORT_DEFS_H

#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

/* A four-character code naming the type of a piece of data, first
 * character in the most significant byte ('LONG' is 0x4C4F4E47). */
typedef uint32 type_code;

/* Result of a platform call: B_OK (0) on success, a negative code on failure. */
typedef int32 status_t;

/* Microseconds. */
typedef int64 bigtime_t;

/* Identifier of a counting semaphore; negative values are error codes. */
typedef int32 sem_id;

/* Identifier of a thread (the kernel's thread id); negative values are errors. */
typedef int32 thread_id;

#endif /* PLATFORM_KERNEL_SUPPORT_DEFS_H */
