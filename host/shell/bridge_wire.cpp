#include "shell/bridge_wire.hpp"

#include <openssl/crypto.h>
#include <strings.h>

#include "shell/page_json.hpp"
#include "shell/percent_decode.hpp"

namespace kesto::shell {
namespace {

constexpr std::string_view kJsonType = "application/json";
constexpr std::string_view kBytesType = "application/octet-stream";

std::string dump(const Json& value) { return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace); }

void add_cors_headers(HttpResponse& response, config::ContentKind caller) {
  if (caller != config::ContentKind::local) return;
  response.headers.emplace_back("Access-Control-Allow-Origin", kPageOrigin);
  response.headers.emplace_back("Access-Control-Allow-Headers", "*");
  response.headers.emplace_back("Access-Control-Allow-Methods", "POST, OPTIONS");
  response.headers.emplace_back("Access-Control-Max-Age", "86400");
  response.headers.emplace_back("Vary", "Origin");
}

std::string header_or_empty(const HttpRequest& request, const std::string& name) {
  const auto it = request.headers.find(name);
  return it == request.headers.end() ? std::string() : it->second;
}

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return {};
}

config::ContentKind content_kind_of_origin(std::string_view origin) {
  return origin == kPageOrigin ? config::ContentKind::local : config::ContentKind::remote;
}

bool carries_bridge_key(std::string_view presented_key, std::string_view bridge_key) {
  return !bridge_key.empty() && presented_key.size() == bridge_key.size() &&
         CRYPTO_memcmp(presented_key.data(), bridge_key.data(), bridge_key.size()) == 0;
}

std::variant<Invocation, Reply> parse_script_message(std::string_view call_text, std::string_view origin,
                                                     bool from_bridge) {
  Invocation call;
  call.content = from_bridge ? content_kind_of_origin(origin) : config::ContentKind::remote;
  try {
    Json message = parse_page_json(call_text, 1);
    call.command = message.at("command").get<std::string>();
    if (message.contains("args")) call.args = std::move(message["args"]);
  } catch (const std::exception& error) {
    return Reply::failure(std::string("invalid call: ") + error.what());
  }
  return call;
}

std::string encode_script_reply(const Reply& reply) {
  Json envelope{{"ok", reply.ok}};
  envelope[reply.ok ? "value" : "error"] = reply.value;
  return dump(envelope);
}

std::string marked_script_reply(const Reply& reply) {
  const std::string text = encode_script_reply(reply);
  std::string marked;
  marked.reserve(kScriptReplyMark.size() + text.size());
  return marked.append(kScriptReplyMark).append(text);
}

std::variant<Invocation, HttpResponse> parse_ipc_request(HttpRequest request, std::string_view bridge_key) {
  // CORS follows the origin alone, so a same-origin caller without the key can read why it was refused.
  const auto caller = content_kind_of_origin(header_or_empty(request, "origin"));
  if (request.method == "OPTIONS") {
    HttpResponse preflight;
    preflight.status = caller == config::ContentKind::local ? 204 : 403;
    add_cors_headers(preflight, caller);
    return preflight;
  }
  const std::string_view raw = request.path;
  const auto command = percent_decode(raw.substr(raw.starts_with('/') ? 1 : 0));
  if (!command)
    return encode_ipc_reply(Reply::failure("malformed percent-encoding in the command name: " + request.path), caller);

  Invocation call;
  call.command = *command;
  call.content = carries_bridge_key(header_or_empty(request, std::string(kBridgeKeyHeader)), bridge_key)
                     ? caller
                     : config::ContentKind::remote;
  request.headers.erase(std::string(kBridgeKeyHeader));
  if (header_or_empty(request, "content-type").starts_with(kBytesType)) {
    call.body = std::move(request.body);
  } else if (!request.body.empty()) {
    try {
      const std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
      call.args = parse_page_json(text);
    } catch (const std::exception& error) {
      return encode_ipc_reply(Reply::failure("invalid JSON body for command " + call.command + ": " + error.what()),
                              caller);
    }
  }
  call.headers = std::move(request.headers);
  return call;
}

HttpResponse encode_ipc_reply(const Reply& reply, config::ContentKind caller) {
  HttpResponse response;
  response.status = reply.ok ? 200 : 400;
  response.headers.emplace_back("Content-Type", kJsonType);
  add_cors_headers(response, caller);
  response.body = dump(reply.value);
  return response;
}

}  // namespace kesto::shell
