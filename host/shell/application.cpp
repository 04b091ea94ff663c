/*
 * Hosts the page in a GTK window with a WebKit view and connects it to the command router. The
 * view loads from the custom "kesto" scheme, whose requests are answered from the bundled assets.
 * The page calls commands either with requests on the "ipc" scheme or with script messages to the
 * "kesto" handler. Both paths build an Invocation, hand it to the router, and post the reply back
 * to the main loop, holding a reference on the WebKit request or reply until then. Window settings
 * come from the main-window configuration, and automation sessions are handed the existing view.
 */
#include "shell/application.hpp"

#include <libsoup/soup.h>

#include <cctype>

#include "groups/opener_group.hpp"
#include "shell/asset_server.hpp"
#include "shell/event_channel.hpp"
#include "shell/main_thread.hpp"
#include "shell/percent_decode.hpp"

namespace kesto::shell {
namespace {

constexpr const char* kAssetScheme = "kesto";
constexpr const char* kIpcScheme = "ipc";
// The page's own origin; page_content_kind treats any other URI as remote content.
constexpr const char* kPageOrigin = "kesto://localhost/";
constexpr const char* kAutomationName = "kesto-typing-tool";
constexpr const char* kMessageHandler = "kesto";

// Owning pointer that drops one GObject reference when it goes out of scope.
template <class T>
using GPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

template <class T>
GPtr<T> adopt(T* object) {
  return GPtr<T>(object, &g_object_unref);
}

// Reads the whole body synchronously. A read error and end of stream both stop the loop, so a
// failed read yields whatever came before it.
std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  GInputStream* raw = webkit_uri_scheme_request_get_http_body(request);
  // No body stream gives an empty body.
  if (!raw) return body;
  auto stream = adopt(raw);
  // Each read takes up to 64 KiB through a buffer on the stack.
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const gssize n = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, nullptr);
    if (n <= 0) break;
    body.insert(body.end(), chunk, chunk + n);
  }
  return body;
}

// Names are lower-cased so lookups such as "content-type" match any spelling; a repeated header
// keeps the last value seen.
std::map<std::string, std::string> read_headers(WebKitURISchemeRequest* request) {
  std::map<std::string, std::string> headers;
  if (SoupMessageHeaders* soup = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        soup,
        [](const char* name, const char* value, gpointer data) {
          std::string key(name);
          for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          (*static_cast<std::map<std::string, std::string>*>(data))[key] = value;
        },
        &headers);
  }
  return headers;
}

// The GBytes points into a heap string that its free function deletes, so the body lives exactly
// as long as WebKit needs the stream.
void finish(WebKitURISchemeRequest* request, int status, const char* content_type, std::string body) {
  const auto size = body.size();
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), size, [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The memory stream keeps its own reference to the bytes, so this one is dropped at once.
  g_bytes_unref(bytes);
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Every response allows any origin and any header with POST and OPTIONS, and lets a preflight be
  // cached for 86400 seconds, one day.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Allow-Headers", "*");
  soup_message_headers_append(headers, "Access-Control-Allow-Methods", "POST, OPTIONS");
  soup_message_headers_append(headers, "Access-Control-Max-Age", "86400");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_reply(WebKitURISchemeRequest* request, const Reply& reply) {
  // Dumped compactly, with invalid UTF-8 in strings replaced rather than thrown.
  const std::string body = reply.value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  // A failed reply gets status 400 with the same JSON shape as a success.
  finish(request, reply.ok ? 200 : 400, "application/json", body);
}

}  // namespace

// Applies the main-window configuration to the window, then builds the web view. The window's
// destroy signal quits the GTK main loop, which ends run().
Application::Application(config::AppContext context, std::unique_ptr<CommandRouter> router, GtkWindow* window)
    : context_(std::move(context)), router_(std::move(router)), window_(window) {
  const auto& config = config::main_window(context_.config);
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  // The icon bytes are decoded by the pixbuf loader; if writing or closing fails, the window keeps
  // its default icon.
  if (context_.default_window_icon) {
    auto loader = adopt(gdk_pixbuf_loader_new());
    const auto& icon = *context_.default_window_icon;
    if (gdk_pixbuf_loader_write(loader.get(), icon.data(), icon.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr))
      gtk_window_set_icon(window_, gdk_pixbuf_loader_get_pixbuf(loader.get()));
  }
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  create_web_view();
}

// Drops the reference to the window held since construction.
Application::~Application() { g_object_unref(window_); }

void Application::create_web_view() {
  WebKitWebContext* web_context = webkit_web_context_get_default();
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_secure(security, kIpcScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kIpcScheme);
  // The Application is passed as user data with no destroy notify, so it must outlive any request
  // WebKit delivers to these handlers.
  webkit_web_context_register_uri_scheme(web_context, kAssetScheme, &Application::on_asset_request, this, nullptr);
  webkit_web_context_register_uri_scheme(web_context, kIpcScheme, &Application::on_ipc_request, this, nullptr);

  // End-to-end tests drive the real window through WebKit's automation; the driver sets this variable.
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(&Application::on_automation_started), this);
  // The view is created as controlled by automation only when this variable is set.
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;

  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  // Registered with reply, so each script message can be answered through on_script_message's
  // reply object.
  webkit_user_content_manager_register_script_message_handler_with_reply(scripts, kMessageHandler, nullptr);
  // The "::kesto" detail limits the signal to the handler registered above.
  g_signal_connect(scripts, "script-message-with-reply-received::kesto", G_CALLBACK(&Application::on_script_message),
                   this);
  // Both scripts are injected into every frame at document start, before the page's own scripts.
  for (const char* source : {kBridgeScript, groups::kLinkInterceptionScript}) {
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(scripts, script);
    // The content manager keeps its own reference to the script.
    webkit_user_script_unref(script);
  }

  const auto& config = config::main_window(context_.config);
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, config.devtools);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);

  view_ =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", scripts,
                                   "settings", settings, "is-controlled-by-automation", automated, nullptr));
  // The view holds its own references to the content manager and settings, so the local ones are
  // released.
  g_object_unref(scripts);
  g_object_unref(settings);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // Loading this URI goes through on_asset_request.
  webkit_web_view_load_uri(view_, kPageOrigin);
}

void Application::run() {
  if (config::main_window(context_.config).visible) gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
  // Blocks until gtk_main_quit runs from the window's destroy signal.
  gtk_main();
}

void Application::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* app = static_cast<Application*>(self);
  // A malformed escape ends the request with an error and never reaches the asset lookup.
  const auto path = percent_decode(webkit_uri_scheme_request_get_path(request));
  if (!path) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT, "malformed percent-encoding in path");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto asset = serve_asset(*app->context_.assets, *path);
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s not found", path->c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // Copied into a string because finish takes ownership of the body as a string.
  std::string body(asset->bytes.begin(), asset->bytes.end());
  finish(request, 200, asset->content_type.c_str(), std::move(body));
}

void Application::on_ipc_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* app = static_cast<Application*>(self);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // CORS preflights get 204 and the allow headers added by finish, without reaching the router.
  if (method && std::string_view(method) == "OPTIONS") {
    finish(request, 204, "text/plain", "");
    return;
  }
  const std::string raw_path = webkit_uri_scheme_request_get_path(request);
  // One leading "/" is dropped before decoding, so a path "/a%20b" gives the command "a b".
  const auto command = percent_decode(std::string_view(raw_path).substr(raw_path.starts_with('/') ? 1 : 0));
  if (!command) {
    finish_reply(request, Reply::failure("malformed percent-encoding in the command name: " + raw_path));
    return;
  }

  Invocation call;
  call.command = *command;
  call.headers = read_headers(request);
  // Each call gets a sender for the view's event channel and the page's local or remote kind,
  // judged from the view's URI at this moment.
  call.send_to_channel = web_view_channel_sender(app->view_);
  call.content = app->page_content_kind();
  auto body = read_body(request);
  const auto type = call.headers.find("content-type");
  // An octet-stream body travels as raw bytes. Any other non-empty body must be JSON and becomes
  // the arguments, and an empty body leaves the defaults.
  if (type != call.headers.end() && type->second.starts_with("application/octet-stream")) {
    call.body = std::move(body);
  } else if (!body.empty()) {
    try {
      call.args = Json::parse(body.begin(), body.end());
    } catch (const std::exception& error) {
      finish_reply(request, Reply::failure("invalid JSON body for command " + call.command + ": " + error.what()));
      return;
    }
  }

  // Group commands answer from a worker thread; the request may only be finished on the main loop.
  g_object_ref(request);
  // The extra reference keeps the request alive until the posted task finishes it and drops the
  // reference, whatever thread the router answers on.
  app->router_->route(std::move(call), [request](Reply reply) {
    post_to_main_thread([request, reply = std::move(reply)] {
      finish_reply(request, reply);
      g_object_unref(request);
    });
  });
}

// The fast road for JSON calls: a script message answered with {ok, value} or {ok: false, error}.
gboolean Application::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                        gpointer self) {
  auto* app = static_cast<Application*>(self);
  JSCContext* context = jsc_value_get_context(message);
  // Wraps a reply as {"ok": true, "value": ...} or {"ok": false, "error": ...} and returns it to
  // the page as a JSON string.
  auto answer = [context, reply](const Reply& result) {
    Json envelope{{"ok", result.ok}};
    envelope[result.ok ? "value" : "error"] = result.value;
    const std::string text = envelope.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  };

  Invocation call;
  try {
    gchar* text = jsc_value_to_string(message);
    // A null string is parsed as empty text, which throws and is answered like any other malformed
    // call.
    const Json request = Json::parse(text ? text : "");
    g_free(text);
    // "command" must be a string; "args" defaults to an empty object when absent.
    call.command = request.at("command").get<std::string>();
    call.args = request.contains("args") ? request["args"] : Json::object();
  } catch (const std::exception& error) {
    answer(Reply::failure(std::string("invalid call: ") + error.what()));
    // Returning TRUE tells WebKit this handler answers the message through the reply.
    return TRUE;
  }
  call.send_to_channel = web_view_channel_sender(app->view_);
  call.content = app->page_content_kind();

  // The JS context and the reply are both referenced until the posted task has answered, since the
  // router may reply later from another thread.
  g_object_ref(context);
  webkit_script_message_reply_ref(reply);
  app->router_->route(std::move(call), [context, reply, answer](Reply result) {
    post_to_main_thread([context, reply, answer, result = std::move(result)] {
      answer(result);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  });
  return TRUE;
}

// Local only while the current URI starts with the page origin; a view with no URI yet counts as
// remote.
config::ContentKind Application::page_content_kind() const {
  const char* page_uri = webkit_web_view_get_uri(view_);
  return page_uri && std::string_view(page_uri).starts_with(kPageOrigin) ? config::ContentKind::local
                                                                         : config::ContentKind::remote;
}

void Application::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAutomationName);
  webkit_application_info_set_version(info, 0, 3, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // When automation asks for a view, the existing one is returned instead of a new one, so tests
  // drive the real window.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
                     return static_cast<Application*>(data)->view_;
                   }),
                   self);
}

}  // namespace kesto::shell
