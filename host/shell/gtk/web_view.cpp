#include "shell/gtk/web_view.hpp"

#include "config/package_version.hpp"
#include "config/semantic_version.hpp"
#include "shell/bridge_script.hpp"
#include "shell/bridge_wire.hpp"
#include "shell/gtk/context_menu.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/steady_caret.hpp"
#include "shell/gtk/view_keys.hpp"
#include "shell/navigation.hpp"
#include "shell/page_restarts.hpp"

namespace kesto::shell {
namespace {

constexpr const char* kAutomationName = "kesto-typing-tool";

const char* termination_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "it crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "it passed its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "the program ended it";
  }
  return "for an unknown reason";
}

// Shown instead of the page once it has ended too often in a row: a still window would tell the user nothing.
constexpr const char* kStoppedPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Kesto Typing Tool</title></head>"
    "<body style=\"font-family: sans-serif; margin: 4rem auto; max-width: 36rem; color: #1e293b\">"
    "<h1 style=\"font-size: 1.5rem\">Kesto Typing Tool stopped working</h1>"
    "<p>Its screen closed unexpectedly several times in a row. Close the program and start it again.</p>"
    "<p>Typing in an exam is saved as it goes: after logging in again, the candidate resumes the test.</p>"
    "</body></html>";

}  // namespace

WebView::WebView(const config::AppContext& context, CommandRouter& router, UrlLauncher open_outside)
    : context_(context),
      open_outside_(std::move(open_outside)),
      bridge_key_(new_bridge_key()),
      schemes_(context, router, bridge_key_),
      messages_(router, bridge_key_) {
  keep_text_caret_steady();
  WebKitWebContext* web_context = webkit_web_context_get_default();
  schemes_.register_on(web_context);
  // One page that never navigates away: no back-forward cache and no dead resources kept in memory for later pages.
  webkit_web_context_set_cache_model(web_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  // End-to-end tests drive the real window through WebKit's automation; the driver sets this variable.
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(&WebView::on_automation_started), this);
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;

  const auto& config = config::main_window(context_.config);
  auto settings = ObjectRef<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_developer_extras(settings.get(), config.devtools);
  webkit_settings_set_enable_javascript(settings.get(), TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  // Drawn without the GPU compositor: typing is as quick either way, and the compositor costs about 100 MB more
  // memory and shows a blank window on some graphics drivers. WebKit's own variable, when set, still decides.
  if (g_getenv("WEBKIT_DISABLE_COMPOSITING_MODE") == nullptr) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                       messages_.content_manager(), "settings", settings.get(),
                                       "is-controlled-by-automation", automated, nullptr));
  messages_.serve(view_);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebView::on_decide_policy), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(&WebView::on_context_menu), this);
  // After the view's own handler: only keys the page left alone arrive here.
  g_signal_connect_after(view_, "key-press-event", G_CALLBACK(&WebView::on_key_press), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&WebView::on_web_process_terminated), this);
}

void WebView::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
  // WebKit leaves an empty window. The page saves typing as it goes and picks an exam up again after a fresh load.
  g_warning("the page's web process ended: %s", termination_text(reason));
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  switch (static_cast<WebView*>(self)->restarts_.next(PageRestarts::Clock::now())) {
    case PageRestarts::Step::reload:
      g_message("loading the page again");
      webkit_web_view_reload(view);
      break;
    case PageRestarts::Step::give_up: {
      g_warning("the page ended %d times in a row; not loading it again", PageRestarts::kMaxInRow + 1);
      const std::string page = std::string(kPageOrigin) + "/";
      webkit_web_view_load_alternate_html(view, kStoppedPage, page.c_str(), page.c_str());
      break;
    }
    case PageRestarts::Step::nothing:
      break;
  }
}

void WebView::load_page() { webkit_web_view_load_uri(view_, (std::string(kPageOrigin) + "/").c_str()); }

gboolean WebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;  // responses: WebKit's own handling
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string address = uri ? uri : "";
  const bool user_gesture = webkit_navigation_action_is_user_gesture(action) ||
                            webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  // A new window never opens: the program's own pages stay in this one.
  NavigationVerdict verdict = decide_navigation(address, user_gesture);
  if (verdict == NavigationVerdict::load && type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    verdict = NavigationVerdict::refuse;
  switch (verdict) {
    case NavigationVerdict::load:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::open_outside:
      webkit_policy_decision_ignore(decision);
      try {
        static_cast<WebView*>(self)->open_outside_(address);
      } catch (const std::exception& error) {
        g_warning("could not open %s: %s", address.c_str(), error.what());
      }
      break;
    case NavigationVerdict::refuse:
      g_debug("refused to show %s", address.c_str());
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

gboolean WebView::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                  gpointer self) {
  const bool devtools = config::main_window(static_cast<WebView*>(self)->context_.config).devtools;
  return prune_context_menu(menu, devtools) ? TRUE : FALSE;  // TRUE: nothing left, no menu
}

gboolean WebView::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* web_view = static_cast<WebView*>(self);
  const auto state = event->state & gtk_accelerator_get_default_mod_mask();
  switch (shortcut_for(event->keyval, (state & GDK_CONTROL_MASK) != 0, (state & GDK_MOD1_MASK) != 0)) {
    case Shortcut::reload:
      // Refused: a reload would take a candidate off the completed screen or the exam without the invigilator's
      // password. The page reloads itself where it means to (the error screen's way back).
      return TRUE;
    case Shortcut::print: {
      auto print = ObjectRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(web_view->view_));
      GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(web_view->view_));
      webkit_print_operation_run_dialog(print.get(), GTK_IS_WINDOW(window) ? GTK_WINDOW(window) : nullptr);
      return TRUE;
    }
    case Shortcut::none:
      return FALSE;
  }
  return FALSE;
}

void WebView::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  GHandle<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), kAutomationName);
  // package_version() is checked at start-up, so it parses here.
  const auto version = config::SemanticVersion::parse(config::package_version()).value_or(config::SemanticVersion{});
  webkit_application_info_set_version(info.get(), version.major, version.minor, version.patch);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
                     return static_cast<WebView*>(data)->view_;
                   }),
                   self);
}

}  // namespace kesto::shell
