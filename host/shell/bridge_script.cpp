#include "shell/bridge_script.hpp"

#include <openssl/rand.h>
#include <sys/random.h>

#include <array>
#include <initializer_list>
#include <stdexcept>

#include "shell/bridge_wire.hpp"

namespace kesto::shell {
namespace {

constexpr std::string_view kKeyPlaceholder = "@BRIDGE_KEY@";
constexpr std::string_view kKeyHeaderPlaceholder = "@BRIDGE_KEY_HEADER@";
constexpr std::string_view kReplyMarkPlaceholder = "@REPLY_MARK@";

// window.__KESTO_HOST__.invoke(command, args, options). JSON calls go as a script message through the relay
// of the bridge's own world, the quickest road through WebKit; calls with a byte body or request headers
// POST to ipc://localhost/<command>. Either way failures reject with the host's text.
// window.__KESTO_HOST__.channels: listeners by channel id; the host calls them with its channel messages.
// The two worlds share only the DOM, so a call and its answer travel as message events, on a detached element only
// this script and the relay hold: the relay gets it in the first event of the document, before any page script can
// listen. An event's text is its data and the call's number its last event id, so a call's text is neither joined
// to its number nor cut from it on the way. What the ipc road needs is taken now, before page script could replace
// it.
const char* const kBridgeScript = R"JS(
(() => {
  const key = "@BRIDGE_KEY@";
  const own_fetch = window.fetch.bind(window);
  const define = Object.defineProperty;
  const mailbox = document.createElement("kesto-bridge");
  const waiting = new Map();
  let last_id = 0;
  const hand_over = () => window.dispatchEvent(new MouseEvent("kesto-bridge-hello", { relatedTarget: mailbox }));
  // Whichever of the two scripts starts second completes the hand-over; once the relay holds the mailbox it is
  // never shown again.
  window.addEventListener("kesto-bridge-relay-ready", hand_over);
  mailbox.addEventListener("kesto-bridge-held", () => window.removeEventListener("kesto-bridge-relay-ready", hand_over));
  hand_over();
  mailbox.addEventListener("kesto-bridge-answer", (event) => {
    const id = Number(event.lastEventId);
    const resolve = waiting.get(id);
    if (!resolve || typeof event.data !== "string") return;
    waiting.delete(id);
    resolve(event.data);
  });
  function post_message(text) {
    return new Promise((resolve, reject) => {
      const id = ++last_id;
      waiting.set(id, resolve);
      const call = new MessageEvent("kesto-bridge-call", { data: text, lastEventId: String(id), cancelable: true });
      // The relay takes the call by cancelling the event.
      if (mailbox.dispatchEvent(call)) {
        waiting.delete(id);
        reject("the host bridge is not available in this page");
      }
    });
  }
  async function invoke(command, args, options) {
    const bytes = args instanceof Uint8Array || args instanceof ArrayBuffer;
    const has_headers = !!(options && options.headers && Object.keys(options.headers).length);
    if (!bytes && !has_headers) {
      const answer = JSON.parse(await post_message(JSON.stringify({ command, args: args === undefined ? {} : args })));
      if (!answer.ok) throw answer.error;
      return answer.value;
    }
    const headers = Object.assign({}, options && options.headers);
    let body;
    if (bytes) {
      body = args;
      headers["Content-Type"] = "application/octet-stream";
    } else {
      body = JSON.stringify(args === undefined ? {} : args);
      // A plain-text type keeps the request "simple", so no preflight round trip precedes it.
      headers["Content-Type"] = "text/plain;charset=UTF-8";
    }
    define(headers, "@BRIDGE_KEY_HEADER@", { value: key, enumerable: true });
    const response = await own_fetch("ipc://localhost/" + encodeURIComponent(command), { method: "POST", body, headers });
    const text = await response.text();
    const value = text === "" ? null : JSON.parse(text);
    if (!response.ok) throw value;
    return value;
  }
  window.__KESTO_HOST__ = { invoke, channels: {} };
})();
)JS";

// Calls sent on the window rather than the bridge's mailbox are relayed too, marked as such: the host answers a
// malformed one with its reason and refuses every other.
const char* const kBridgeRelayScript = R"JS(
(() => {
  const handler = window.webkit.messageHandlers.kesto;
  const mark = "@REPLY_MARK@";
  let mailbox = null;
  const relay = (event, target, from_bridge) => {
    const call = event.data;
    if (typeof call !== "string") return;
    event.preventDefault();
    const id = event.lastEventId;
    const answer = (text) => target.dispatchEvent(new MessageEvent("kesto-bridge-answer", { data: text, lastEventId: id }));
    // The host's answer is the text of the promise's error, after its mark; any other failure is WebKit's own.
    handler.postMessage({ origin: location.origin, bridge: from_bridge, call }).then(answer, (error) => {
      const text = error && typeof error.message === "string" ? error.message : "";
      answer(text.startsWith(mark) ? text.slice(mark.length) : JSON.stringify({ ok: false, error: String(error) }));
    });
  };
  window.addEventListener("kesto-bridge-hello", (event) => {
    if (mailbox || !event.relatedTarget) return;
    mailbox = event.relatedTarget;
    mailbox.addEventListener("kesto-bridge-call", (call) => relay(call, mailbox, true));
    mailbox.dispatchEvent(new Event("kesto-bridge-held"));
  });
  window.addEventListener("kesto-bridge-call", (event) => relay(event, window, false));
  window.dispatchEvent(new Event("kesto-bridge-relay-ready"));
})();
)JS";

std::string filled_in(std::string script, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  for (const auto& [placeholder, value] : values) {
    const auto at = script.find(placeholder);
    if (at == std::string::npos) throw std::logic_error("a bridge script lost a placeholder");
    script.replace(at, placeholder.size(), value);
  }
  return script;
}

}  // namespace

std::string bridge_script(std::string_view bridge_key) {
  return filled_in(kBridgeScript, {{kKeyPlaceholder, bridge_key}, {kKeyHeaderPlaceholder, kBridgeKeyHeader}});
}

std::string bridge_relay_script() { return filled_in(kBridgeRelayScript, {{kReplyMarkPlaceholder, kScriptReplyMark}}); }

std::string new_bridge_key() {
  std::array<unsigned char, 16> bytes{};
  // The kernel's generator first: OpenSSL's would set up its providers at every start, for this one key.
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) &&
      RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("Could not make the bridge's key");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  for (const unsigned char byte : bytes) {
    key.push_back(kDigits[byte >> 4]);
    key.push_back(kDigits[byte & 0xF]);
  }
  return key;
}

}  // namespace kesto::shell
