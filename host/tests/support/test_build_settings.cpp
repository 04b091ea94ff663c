#include "config/build_settings.hpp"

namespace kesto::config {

// Loopback update server, test certificate authority and test keys (their private halves live in the tests).
const BuildSettings& build_settings() {
  static constexpr BuildSettings settings{
      .update_endpoint = "https://localhost:18443/api/v1/update/app/{{target}}/{{arch}}/{{current_version}}",
      .update_pubkey = "",
      .updater_ca_file = KESTO_TEST_CA_FILE,
      .reset_verifying_key = "",
  };
  return settings;
}

}  // namespace kesto::config
