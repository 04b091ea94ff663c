#pragma once
#include <memory>
#include <string_view>

namespace kesto::shell {
class BridgeTimingObserver;
}

namespace kesto::config {

// The few values that differ between the shipped program and the build that end-to-end tests drive.
// Each executable links exactly one definition of `build_settings`.
struct BuildSettings {
  std::string_view update_endpoint;       // HTTPS, with {{target}}, {{arch}} and {{current_version}}
  std::string_view update_pubkey;         // verifies downloaded updates; empty refuses every download
  std::string_view updater_ca_file;       // extra certificate authority to trust; empty: the system's only
  std::string_view reset_verifying_key;   // public half of the admin reset key pair
  std::string_view update_port_variable;  // names the update server's port for tests; empty: never read
  // The bridge benchmark's observer, installed at start-up; null in the shipped program, which times nothing.
  std::unique_ptr<shell::BridgeTimingObserver> (*bridge_timing)() = nullptr;
};

const BuildSettings& build_settings();

}  // namespace kesto::config
