#include "shell/bridge_script.hpp"

namespace kesto::shell {

// window.__KESTO_HOST__.invoke(command, args, options). JSON calls go as a script message through the relay
// of the bridge's own world, the quickest road through WebKit; calls with a byte body or request headers
// POST to ipc://localhost/<command>. Either way failures reject with the host's text.
// window.__KESTO_HOST__.channels: listeners by channel id; the host calls them with its channel messages.
// The two worlds share only the DOM, so a call and its answer travel as window events carrying text.
const char* const kBridgeScript = R"JS(
(() => {
  const waiting = new Map();
  let last_id = 0;
  window.addEventListener("kesto-bridge-answer", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    const cut = detail.indexOf("\n");
    const id = Number(detail.slice(0, cut));
    const resolve = waiting.get(id);
    if (!resolve) return;
    waiting.delete(id);
    resolve(detail.slice(cut + 1));
  });
  function post_message(text) {
    return new Promise((resolve, reject) => {
      const id = ++last_id;
      waiting.set(id, resolve);
      const call = new CustomEvent("kesto-bridge-call", { detail: id + "\n" + text, cancelable: true });
      // The relay takes the call by cancelling the event.
      if (window.dispatchEvent(call)) {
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
    const response = await fetch("ipc://localhost/" + encodeURIComponent(command), { method: "POST", body, headers });
    const text = await response.text();
    const value = text === "" ? null : JSON.parse(text);
    if (!response.ok) throw value;
    return value;
  }
  window.__KESTO_HOST__ = { invoke, channels: {} };
})();
)JS";

const char* const kBridgeRelayScript = R"JS(
(() => {
  const handler = window.webkit.messageHandlers.kesto;
  window.addEventListener("kesto-bridge-call", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    event.preventDefault();
    const cut = detail.indexOf("\n");
    const id = detail.slice(0, cut);
    const answer = (text) =>
      window.dispatchEvent(new CustomEvent("kesto-bridge-answer", { detail: id + "\n" + text }));
    handler.postMessage({ origin: location.origin, call: detail.slice(cut + 1) }).then(answer, (error) =>
      answer(JSON.stringify({ ok: false, error: String(error) })),
    );
  });
})();
)JS";

}  // namespace kesto::shell
