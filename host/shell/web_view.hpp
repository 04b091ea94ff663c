#pragma once
#include <webkit2/webkit2.h>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"

namespace kesto::shell {

// The WebKit side of the window: the web view, its two schemes (kesto: the page, ipc: byte-body calls) and
// the script-message road of JSON calls. What goes over the wire is bridge_wire's; this only talks to WebKit.
class WebView {
 public:
  WebView(const config::AppContext& context, CommandRouter& router);
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  void load_page();

 private:
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_ipc_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);

  const config::AppContext& context_;
  CommandRouter& router_;
  WebKitWebView* view_ = nullptr;  // owned by the window it is put in
};

}  // namespace kesto::shell
