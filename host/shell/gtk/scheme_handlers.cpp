/*
 * Serves two custom URI schemes inside WebKit: kesto: answers from the embedded assets, and ipc:
 * passes calls to the router. register_on marks both schemes as secure and CORS-enabled and
 * attaches two static handlers with this object as their data, so the object must outlive the
 * requests. Each request becomes an HttpResponse, taken from asset_response, from
 * parse_ipc_request or from the router's reply encoded for the caller. finish then streams that
 * response back to WebKit and notices the heap trimmer. Router replies may arrive on a worker
 * thread, so their finish is posted to the main loop.
 */
#include "shell/gtk/scheme_handlers.hpp"

#include <libsoup/soup.h>

#include <array>
#include <cctype>
#include <memory>

#include "shell/asset_server.hpp"
#include "shell/bridge_wire.hpp"
#include "shell/gtk/event_channel.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/heap_trim.hpp"
#include "shell/gtk/main_thread.hpp"

namespace kesto::shell {
namespace {

constexpr const char* kAssetScheme = "kesto";
constexpr const char* kIpcScheme = "ipc";

// Reads the whole body in 64 KiB chunks. A request without a body gives an empty vector, and a
// read error ends the loop like the end of the stream, keeping the bytes read so far.
std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  auto stream = ObjectRef<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  std::array<std::uint8_t, std::size_t{64} * 1024> chunk{};
  for (;;) {
    // Up to 64 KiB per read; n is the count actually filled, and only those bytes are appended.
    const gssize n = g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
    if (n <= 0) break;
    body.insert(body.end(), chunk.begin(), chunk.begin() + n);
  }
  return body;
}

// A missing method counts as GET and a missing path as empty.
HttpRequest read_request(WebKitURISchemeRequest* request) {
  HttpRequest read;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  read.method = method ? method : "GET";
  const char* path = webkit_uri_scheme_request_get_path(request);
  read.path = path ? path : "";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          // Header names are stored lowercased, so "Content-Type" becomes "content-type"; a
          // repeated header keeps its last value.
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
  // Every finished request counts as an answer to the page, so the trimmer's quiet period starts
  // from here.
  trim_heap_when_quiet();
  // The size is read before the body is moved out below.
  const auto size = static_cast<gint64>(response.body.size());
  // The body is handed to the stream without a copy; the bytes free it.
  auto owned = std::make_unique<std::string>(std::move(response.body));
  const auto* data = owned->data();
  const auto length = owned->size();
  auto bytes = BytesRef::adopt(g_bytes_new_with_free_func(
      data, length, [](gpointer p) { delete static_cast<std::string*>(p); }, owned.release()));
  auto stream = ObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto answer = ObjectRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
  const std::string type = response.header("Content-Type");
  // Without a Content-Type header, no content type is set on the response.
  if (!type.empty()) webkit_uri_scheme_response_set_content_type(answer.get(), type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(answer.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

}  // namespace

SchemeHandlers::SchemeHandlers(const config::AppContext& context, CommandRouter& router, std::string bridge_key)
    : context_(context), router_(router), bridge_key_(std::move(bridge_key)) {}

void SchemeHandlers::register_on(WebKitWebContext* web_context) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  for (const char* scheme : {kAssetScheme, kIpcScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
  webkit_web_context_register_uri_scheme(web_context, kAssetScheme, &SchemeHandlers::on_asset_request, this, nullptr);
  webkit_web_context_register_uri_scheme(web_context, kIpcScheme, &SchemeHandlers::on_ipc_request, this, nullptr);
}

void SchemeHandlers::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
  const auto* handlers = static_cast<SchemeHandlers*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto response = asset_response(*handlers->context_.assets, path ? path : "");
  // An unknown asset finishes the request with a not-found error instead of an HTTP response.
  if (!response) {
    ErrorHandle error{g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s not found", path ? path : "")};
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  finish(request, std::move(*response));
}

void SchemeHandlers::on_ipc_request(WebKitURISchemeRequest* raw_request, gpointer self) {
  auto* handlers = static_cast<SchemeHandlers*>(self);
  auto parsed = parse_ipc_request(read_request(raw_request), handlers->bridge_key_);
  // When parsing already produced a response, it is sent at once and the router is never reached.
  if (auto* answer = std::get_if<HttpResponse>(&parsed)) {
    finish(raw_request, std::move(*answer));
    return;
  }
  auto call = std::get<Invocation>(std::move(parsed));
  call.send_to_channel = web_view_channel_sender(webkit_uri_scheme_request_get_web_view(raw_request));
  // The content is copied before the call is moved into the router, because encoding the reply
  // needs it.
  const auto caller = call.content;
  // Group commands answer from a worker thread; the request may only be finished on the main loop.
  auto request = MainLoopRef<WebKitURISchemeRequest>::borrow(raw_request);
  // The request reference travels with the reply into the posted task, so the request is still
  // held when finish runs on the main loop.
  handlers->router_.route(std::move(call), [request = std::move(request), caller](Reply reply) mutable {
    post_to_main_thread([request = std::move(request), caller, reply = std::move(reply)] {
      finish(request.get(), encode_ipc_reply(reply, caller));
    });
  });
}

}  // namespace kesto::shell
