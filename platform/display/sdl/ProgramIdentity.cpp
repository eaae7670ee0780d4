/*
 * Opens the program's resources once and copies signature and icon out separately, so a missing or
 * unusable one leaves the other intact.
 */
#include "platform/display/sdl/ProgramIdentity.h"

#include <cstring>

#include "platform/resources/ResourcesKit.h"

namespace display {

namespace {

constexpr size_t kIconSide = 32;

std::string ReadSignature(const BResources &own) {
  size_t size = 0;
  const auto *text =
      static_cast<const char *>(own.LoadResource(B_MIME_STRING_TYPE, "BEOS:APP_SIG", &size));
  if (text == nullptr || size == 0) return std::string();
  // The stored text may lack a terminating NUL; strnlen stops at the first NUL or after size
  // bytes, whichever comes first.
  return std::string(text, strnlen(text, size));
}

std::vector<uint32_t> ReadIcon(const BResources &own) {
  const type_code iconType = PLATFORM_FOUR_CHAR('I', 'C', 'O', 'N');
  size_t size = 0;
  const void *indexes = own.LoadResource(iconType, "BEOS:L:STD_ICON", &size);
  // One byte per pixel: exactly 32 * 32 = 1024 bytes, or the conversion would read a wrongly sized
  // buffer.
  if (indexes == nullptr || size != kIconSide * kIconSide) return {};
  std::vector<uint32_t> argb(kIconSide * kIconSide);
  resources::ConvertIndexedIcon(static_cast<const uint8_t *>(indexes), kIconSide, kIconSide,
                                argb.data());
  return argb;
}

}  // namespace

ProgramIdentity ReadProgramIdentity() {
  ProgramIdentity identity;
  BResources own;
  if (own.SetToRunningProgram() != B_OK) return identity;
  identity.signature = ReadSignature(own);
  identity.icon = ReadIcon(own);
  return identity;
}

}  // namespace display
