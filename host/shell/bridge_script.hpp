#pragma once

namespace kesto::shell {

// The names the two bridge scripts meet under.
inline constexpr const char* kBridgeWorld = "kesto-bridge";
inline constexpr const char* kMessageHandler = "kesto";

// Runs in the page's own world of the top frame: window.__KESTO_HOST__.
extern const char* const kBridgeScript;
// Runs in the bridge's own script world of the top frame, the only world that sees the message handler:
// relays the page's JSON calls to the host with the document's origin, and the answers back.
extern const char* const kBridgeRelayScript;

}  // namespace kesto::shell
