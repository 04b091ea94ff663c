#pragma once
#include <webkit2/webkit2.h>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"
#include "shell/gtk/scheme_handlers.hpp"
#include "shell/gtk/script_messages.hpp"
#include "shell/page_restarts.hpp"
#include "shell/system_launcher.hpp"

namespace kesto::shell {

// The WebKit side of the window: the web view with its two schemes (scheme_handlers) and the script-message road
// of JSON calls (script_messages); here, where the view may go, its context menu, its keys (print; reload refused), and
// the automation session of the end-to-end tests. What may load is navigation's; this only talks to WebKit.
class WebView {
 public:
  WebView(const config::AppContext& context, CommandRouter& router, UrlLauncher open_outside);
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  void load_page();

 private:
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                                  WebKitHitTestResult* hit, gpointer self);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);

  const config::AppContext& context_;
  UrlLauncher open_outside_;
  std::string bridge_key_;  // only the top frame's bridge holds it; set before the roads that check it
  SchemeHandlers schemes_;
  ScriptMessages messages_;
  PageRestarts restarts_;
  WebKitWebView* view_ = nullptr;  // owned by the window it is put in
};

}  // namespace kesto::shell
