// The resources kit: what a program stores inside its executable file and
// how it reads it back.
#ifndef PLATFORM_RESOURCES_RESOURCESKIT_H
#define PLATFORM_RESOURCES_RESOURCESKIT_H

#include "platform/resources/Resources.h"
#include "platform/resources/SystemColourMap.h"

#endif  // PLATFORM_RESOURCES_RESOURCESKIT_H
