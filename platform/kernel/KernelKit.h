/*
 * The kernel kit: basic types, type codes, status codes, counting
 * semaphores and the clock. C-compatible.
 */
#ifndef PLATFORM_KERNEL_KERNEL_KIT_H
#define PLATFORM_KERNEL_KERNEL_KIT_H

#include "Errors.h"
#include "OS.h"
#include "SupportDefs.h"
#include "TypeConstants.h"

#endif /* PLATFORM_KERNEL_KERNEL_KIT_H */
