#include "shell/gtk/web_view.hpp"

#include <libsoup/soup.h>

#include <array>
#include <cctype>

#include "config/package_version.hpp"
#include "config/semantic_version.hpp"
#include "groups/opener_group.hpp"
#include "shell/asset_server.hpp"
#include "shell/bridge_script.hpp"
#include "shell/bridge_wire.hpp"
#include "shell/gtk/context_menu.hpp"
#include "shell/gtk/event_channel.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/hop_trace.hpp"
#include "shell/navigation.hpp"

namespace kesto::shell {
namespace {

constexpr const char* kAssetScheme = "kesto";
constexpr const char* kIpcScheme = "ipc";
constexpr const char* kAutomationName = "kesto-typing-tool";

using ScriptReplyRef = GRef<WebKitScriptMessageReply, webkit_script_message_reply_ref,
                            unref_on_main_loop<WebKitScriptMessageReply, webkit_script_message_reply_unref>>;

std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  auto stream = ObjectRef<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  std::array<std::uint8_t, std::size_t{64} * 1024> chunk{};
  for (;;) {
    const gssize n = g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
    if (n <= 0) break;
    body.insert(body.end(), chunk.begin(), chunk.begin() + n);
  }
  return body;
}

HttpRequest read_request(WebKitURISchemeRequest* request) {
  HttpRequest read;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  read.method = method ? method : "GET";
  read.path = webkit_uri_scheme_request_get_path(request);
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          std::string key(name);
          for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          (*static_cast<std::map<std::string, std::string>*>(data))[key] = value;
        },
        &read.headers);
  }
  read.body = read_body(request);
  return read;
}

void finish(WebKitURISchemeRequest* request, HttpResponse response) {
  const auto size = static_cast<gint64>(response.body.size());
  auto* owned = new std::string(std::move(response.body));
  auto bytes = BytesRef::adopt(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned));
  auto stream = ObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto answer = ObjectRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
  const std::string type = response.header("Content-Type");
  if (!type.empty()) webkit_uri_scheme_response_set_content_type(answer.get(), type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(answer.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

std::string string_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return {};
  auto value = ObjectRef<JSCValue>::adopt(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  TextHandle text{jsc_value_to_string(value.get())};
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

WebView::WebView(const config::AppContext& context, CommandRouter& router, UrlLauncher open_outside)
    : context_(context), router_(router), open_outside_(std::move(open_outside)) {
  WebKitWebContext* web_context = webkit_web_context_get_default();
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  for (const char* scheme : {kAssetScheme, kIpcScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
  webkit_web_context_register_uri_scheme(web_context, kAssetScheme, &WebView::on_asset_request, this, nullptr);
  webkit_web_context_register_uri_scheme(web_context, kIpcScheme, &WebView::on_ipc_request, this, nullptr);

  // End-to-end tests drive the real window through WebKit's automation; the driver sets this variable.
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(&WebView::on_automation_started), this);
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;

  // The message handler lives in the bridge's own world, and only the top frame runs a script there:
  // frames inside the page cannot reach it.
  auto scripts = ObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_with_reply(scripts.get(), kMessageHandler, kBridgeWorld);
  g_signal_connect(scripts.get(), "script-message-with-reply-received::kesto", G_CALLBACK(&WebView::on_script_message),
                   this);
  struct Injected {
    const char* source;
    const char* world;  // nullptr: the page's own
  };
  for (const auto& [source, world] : {Injected{kBridgeRelayScript, kBridgeWorld}, Injected{kBridgeScript, nullptr},
                                      Injected{groups::kLinkInterceptionScript, nullptr}}) {
    constexpr auto kFrames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
    constexpr auto kTime = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    GHandle<WebKitUserScript, webkit_user_script_unref> script(
        world ? webkit_user_script_new_for_world(source, kFrames, kTime, world, nullptr, nullptr)
              : webkit_user_script_new(source, kFrames, kTime, nullptr, nullptr));
    webkit_user_content_manager_add_script(scripts.get(), script.get());
  }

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
                                       scripts.get(), "settings", settings.get(), "is-controlled-by-automation",
                                       automated, nullptr));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebView::on_decide_policy), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(&WebView::on_context_menu), this);
  // After the view's own handler: only keys the page left alone arrive here.
  g_signal_connect_after(view_, "key-press-event", G_CALLBACK(&WebView::on_key_press), this);
}

void WebView::load_page() { webkit_web_view_load_uri(view_, (std::string(kPageOrigin) + "/").c_str()); }

void WebView::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
  const auto* web_view = static_cast<WebView*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto response = asset_response(*web_view->context_.assets, path ? path : "");
  if (!response) {
    ErrorHandle error{g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s not found", path ? path : "")};
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  finish(request, std::move(*response));
}

void WebView::on_ipc_request(WebKitURISchemeRequest* raw_request, gpointer self) {
  auto* web_view = static_cast<WebView*>(self);
  auto parsed = parse_ipc_request(read_request(raw_request));
  if (auto* answer = std::get_if<HttpResponse>(&parsed)) {
    finish(raw_request, std::move(*answer));
    return;
  }
  auto call = std::get<Invocation>(std::move(parsed));
  call.send_to_channel = web_view_channel_sender(web_view->view_);
  const auto caller = call.content;
  // Group commands answer from a worker thread; the request may only be finished on the main loop.
  auto request = MainLoopRef<WebKitURISchemeRequest>::borrow(raw_request);
  web_view->router_.route(std::move(call), [request = std::move(request), caller](Reply reply) mutable {
    post_to_main_thread([request = std::move(request), caller, reply = std::move(reply)] {
      finish(request.get(), encode_ipc_reply(reply, caller));
    });
  });
}

// The fast road for JSON calls: a script message from the relay, answered with the reply's text.
gboolean WebView::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* raw_reply,
                                    gpointer self) {
  auto* web_view = static_cast<WebView*>(self);
  const auto received = hop_trace::enabled() ? hop_trace::now() : 0;
  auto context = MainLoopRef<JSCContext>::borrow(jsc_value_get_context(message));
  auto reply = ScriptReplyRef::borrow(raw_reply);
  auto answer = [context = std::move(context), reply = std::move(reply)](const Reply& result) {
    const std::string text = encode_script_reply(result);
    auto value = ObjectRef<JSCValue>::adopt(jsc_value_new_string(context.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
  };

  auto parsed = parse_script_message(string_property(message, "call"), string_property(message, "origin"));
  if (auto* refused = std::get_if<Reply>(&parsed)) {
    answer(*refused);
    return TRUE;
  }
  auto call = std::get<Invocation>(std::move(parsed));
  call.send_to_channel = web_view_channel_sender(web_view->view_);
  std::string traced = received ? call.command : std::string();
  web_view->router_.route(
      std::move(call), [answer = std::move(answer), received, traced = std::move(traced)](Reply result) mutable {
        // The worker that ran the call answers on its own thread: its span is still there.
        const auto work = received ? hop_trace::take_work() : hop_trace::WorkSpan{};
        post_to_main_thread(
            [answer = std::move(answer), result = std::move(result), received, work, traced = std::move(traced)] {
              if (received) hop_trace::write(traced, received, work, hop_trace::now());
              answer(result);
            });
      });
  return TRUE;
}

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
      webkit_web_view_reload(web_view->view_);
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
