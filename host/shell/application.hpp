#pragma once
#include <gtk/gtk.h>

#include <memory>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"
#include "shell/glib_handle.hpp"
#include "shell/web_view.hpp"

namespace kesto::shell {

// The one window with its web view, serving the embedded page and carrying the page's calls.
class Application {
 public:
  Application(config::AppContext context, std::unique_ptr<CommandRouter> router, ObjectRef<GtkWindow> window);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the window and runs the event loop until the window closes.
  void run();

 private:
  config::AppContext context_;
  std::unique_ptr<CommandRouter> router_;
  ObjectRef<GtkWindow> window_;
  std::unique_ptr<WebView> web_view_;
};

}  // namespace kesto::shell
