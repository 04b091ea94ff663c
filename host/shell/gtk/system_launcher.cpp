/*
 * Opens a URL with the desktop's default handler through GIO, turning a refused launch into
 * std::runtime_error carrying GLib's message.
 */
#include "shell/system_launcher.hpp"

#include <gio/gio.h>

#include <stdexcept>

#include "shell/gtk/glib_handle.hpp"

namespace kesto::shell {

void open_with_system_handler(const std::string& url) {
  ErrorHandle error;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, error.out()))
    throw std::runtime_error(error ? error->message : "unknown error");
}

}  // namespace kesto::shell
