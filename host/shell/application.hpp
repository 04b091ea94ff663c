#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"

namespace kesto::shell {

// The one window with its web view, serving the embedded page and carrying the page's calls.
class Application {
 public:
  Application(config::AppContext context, std::unique_ptr<CommandRouter> router, GtkWindow* window);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the window and runs the event loop until the window closes.
  void run();

 private:
  void create_web_view();
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_ipc_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  config::ContentKind page_content_kind() const;
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);

  config::AppContext context_;
  std::unique_ptr<CommandRouter> router_;
  GtkWindow* window_;  // owned by GTK once shown; destroyed with the loop
  WebKitWebView* view_ = nullptr;
};

// The bridge and link scripts that run before any page script.
extern const char* const kBridgeScript;

}  // namespace kesto::shell
