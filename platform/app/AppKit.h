/*
 * The application kit: messages, handlers, loopers, invokers and the
 * application object, with the geometry types that messages carry.
 */
#ifndef PLATFORM_APP_APP_KIT_H
#define PLATFORM_APP_APP_KIT_H

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Handler.h"
#include "platform/app/Invoker.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/support/SupportKit.h"

#endif /* PLATFORM_APP_APP_KIT_H */
