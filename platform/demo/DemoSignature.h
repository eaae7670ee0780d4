// The demonstration program's signature: its application object's, the one
// in its resources, and so its windows' class.
#ifndef PLATFORM_DEMO_DEMOSIGNATURE_H
#define PLATFORM_DEMO_DEMOSIGNATURE_H

inline constexpr const char *kDemoSignature = "application/x-vnd.platform-demo";

#endif  // PLATFORM_DEMO_DEMOSIGNATURE_H
