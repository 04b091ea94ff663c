#include "shell/application.hpp"

namespace kesto::shell {

// window.__KESTO_HOST__.invoke(command, args, options): POSTs to ipc://localhost/<command>.
// A byte array travels as the raw body; anything else as JSON. Failures reject with the host's text.
// window.__KESTO_HOST__.channels: listeners by channel id; the host calls them with its channel messages.
const char* const kBridgeScript = R"JS(
(() => {
  async function invoke(command, args, options) {
    const headers = Object.assign({}, options && options.headers);
    let body;
    if (args instanceof Uint8Array || args instanceof ArrayBuffer) {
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
