#pragma once
#include <webkit2/webkit2.h>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"
#include "shell/system_launcher.hpp"

namespace kesto::shell {

// The WebKit side of the window: the web view, its two schemes (kesto: the page, ipc: byte-body calls), the
// script-message road of JSON calls, where the view may go, and the view's reload and print keys.
// What goes over the wire is bridge_wire's and what may load is navigation's; this only talks to WebKit.
class WebView {
 public:
  WebView(const config::AppContext& context, CommandRouter& router, UrlLauncher open_outside);
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  void load_page();

 private:
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_ipc_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                                  WebKitHitTestResult* hit, gpointer self);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);

  const config::AppContext& context_;
  CommandRouter& router_;
  UrlLauncher open_outside_;
  WebKitWebView* view_ = nullptr;  // owned by the window it is put in
};

}  // namespace kesto::shell
