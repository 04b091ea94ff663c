#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "config/main_window_capability.hpp"
#include "shell/http_exchange.hpp"
#include "shell/invocation.hpp"

namespace kesto::shell {

// The program's own origin: only calls made from it count as local content.
inline constexpr std::string_view kPageOrigin = "kesto://localhost";

// The header by which the ipc road carries the bridge's key.
inline constexpr std::string_view kBridgeKeyHeader = "x-kesto-bridge-key";

config::ContentKind content_kind_of_origin(std::string_view origin);

// Whether an ipc request carries the key that only the top frame's bridge holds, compared in constant time.
bool carries_bridge_key(std::string_view presented_key, std::string_view bridge_key);

// A script message as the bridge's relay in the top frame sends it: the call's JSON text {"command", "args"},
// the origin of the document that made it, and whether it came through the top frame's bridge (its private
// mailbox) rather than an event any script of the origin, a frame's included, could send. Only such a call from
// the program's origin is local content. Either the call or the failure it is answered with at once.
std::variant<Invocation, Reply> parse_script_message(std::string_view call_text, std::string_view origin,
                                                     bool from_bridge);

// The script message's answer: {"ok": true, "value": …} or {"ok": false, "error": "…"}.
std::string encode_script_reply(const Reply& reply);

// What starts the text of a script message's answer as the host sends it, so the bridge's relay tells it from
// WebKit's own failures: the answer arrives as the message's error text, the one road that carries no script value.
inline constexpr std::string_view kScriptReplyMark = "kesto-reply:";
// The script message's answer as sent: kScriptReplyMark, then encode_script_reply's text.
std::string marked_script_reply(const Reply& reply);

// A POST to ipc://localhost/<percent-encoded command>: JSON arguments in the body, or the raw bytes of an
// application/octet-stream body. Either the call it carries or the answer it gets at once (a preflight,
// a malformed command name or body). The caller is local content only with the program's Origin and the bridge's
// key header (a frame the page makes shares the origin but not the key); the key is not passed on with the call.
std::variant<Invocation, HttpResponse> parse_ipc_request(HttpRequest request, std::string_view bridge_key);

// The ipc answer: the JSON value with status 200, or the error text as a JSON string with status 400.
// Only the program's own origin is allowed to read it.
HttpResponse encode_ipc_reply(const Reply& reply, config::ContentKind caller);

}  // namespace kesto::shell
