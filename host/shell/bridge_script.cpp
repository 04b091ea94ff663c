#include "shell/application.hpp"

namespace kesto::shell {

// window.__KESTO_HOST__.invoke(command, args, options). JSON calls go as a script message to the "kesto"
// handler, the quickest road through WebKit; calls with a byte body or request headers POST to
// ipc://localhost/<command>. Either way failures reject with the host's text.
// window.__KESTO_HOST__.channels: listeners by channel id; the host calls them with its channel messages.
const char* const kBridgeScript = R"JS(
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kesto;
  async function invoke(command, args, options) {
    const bytes = args instanceof Uint8Array || args instanceof ArrayBuffer;
    const has_headers = !!(options && options.headers && Object.keys(options.headers).length);
    if (handler && !bytes && !has_headers) {
      const answer = JSON.parse(await handler.postMessage(JSON.stringify({ command, args: args === undefined ? {} : args })));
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
    const response = await fetch("ipc://localhost/" + encodeURIComponent(command), { method: "POST", body, headers });
    const text = await response.text();
    const value = text === "" ? null : JSON.parse(text);
    if (!response.ok) throw value;
    return value;
  }
  window.__KESTO_HOST__ = { invoke, channels: {} };
})();
)JS";

}  // namespace kesto::shell
