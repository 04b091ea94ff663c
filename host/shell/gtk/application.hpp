#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"
#include "shell/gtk/close_requests.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/web_view.hpp"

namespace kesto::shell {

// The one window with its web view, serving the embedded page and carrying the page's calls.
class Application {
 public:
  Application(config::AppContext context, std::unique_ptr<CommandRouter> router, ObjectRef<GtkWindow> window,
              std::shared_ptr<CloseRequests> close_requests);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the window and runs the event loop until the window closes.
  void run();
  // Brings the window to the front, for a later copy of the program started on the same data folder.
  void present();
  // The desktop session is ending: the page saves as on an ending signal, and the program closes.
  void session_ending();

 private:
  config::AppContext context_;
  std::unique_ptr<CommandRouter> router_;
  ObjectRef<GtkWindow> window_;
  std::unique_ptr<WebView> web_view_;
  std::shared_ptr<CloseRequests> close_requests_;
  std::vector<guint> signal_sources_;
};

}  // namespace kesto::shell
