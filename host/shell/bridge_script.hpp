#pragma once
#include <string>
#include <string_view>

namespace kesto::shell {

// The names the two bridge scripts meet under.
inline constexpr const char* kBridgeWorld = "kesto-bridge";
inline constexpr const char* kMessageHandler = "kesto";

// Runs in the page's own world of the top frame: window.__KESTO_HOST__. It holds `bridge_key`, which its ipc
// calls carry, and a private mailbox it hands the relay before any page script runs; neither is reachable from
// the page's globals, so a frame the page makes cannot call as the top frame.
std::string bridge_script(std::string_view bridge_key);
// Runs in the bridge's own script world of the top frame, the only world that sees the message handler:
// relays JSON calls to the host with the document's origin and whether they came through the bridge's mailbox,
// and the answers back.
std::string bridge_relay_script();

// A fresh random key for one web view's bridge.
std::string new_bridge_key();

}  // namespace kesto::shell
