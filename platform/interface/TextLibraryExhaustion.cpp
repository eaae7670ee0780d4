#include "platform/interface/TextLibraryExhaustion.h"

#include <glib.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

std::atomic<text_library_exhaustion_handler> g_Handler{nullptr};

// GLib's own words for the two failures (g_thread_new() and g_malloc()),
// both fatal errors of its "GLib" log domain.
const char *ExhaustionReason(const gchar *message) {
  if (message == nullptr) return nullptr;
  static const char kThread[] = "creating thread '";
  if (std::strncmp(message, kThread, sizeof kThread - 1) == 0)
    return "a text library cannot create a thread";
  if (std::strstr(message, ": failed to allocate ") != nullptr)
    return "a text library cannot allocate memory";
  return nullptr;
}

void OnGLibError(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
  const text_library_exhaustion_handler handler = g_Handler.load();
  const char *reason = ExhaustionReason(message);
  if (handler != nullptr && reason != nullptr) handler(reason);
  g_log_default_handler(domain, level, message, nullptr);  // it then traps
}

}  // namespace

void set_text_library_exhaustion_handler(text_library_exhaustion_handler handler) {
  static std::once_flag installed;
  g_Handler.store(handler);
  std::call_once(installed, [] {
    g_log_set_handler("GLib",
                      GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                      OnGLibError, nullptr);
  });
}
