#include "config/build_settings.hpp"

#include "tests/support/hop_trace.hpp"

namespace kesto::config {

// Loopback update server, test certificate authority and test keys (their private halves live in the tests). The
// server's port is the one below unless KESTO_TEST_UPDATE_PORT names another, so test runs side by side do not meet.
const BuildSettings& build_settings() {
  static constexpr BuildSettings kSettings{
      .update_endpoint = "https://localhost:18443/api/v1/update/app/{{target}}/{{arch}}/{{current_version}}",
      .update_pubkey = "CoSAYu/ieK1vARBumS+1mJ84cI+W8ygy1DtLaiB18vA=",  // fixtures/update-test-key.pem
      .updater_ca_file = KESTO_TEST_CA_FILE,
      .reset_verifying_key = "26f0a161780a8d6018df94b9fe77ac0b5a2b7acde2a1c7d88a82b31f93bf5dd1\r\n",
      .update_port_variable = "KESTO_TEST_UPDATE_PORT",
      .bridge_timing = &test_support::open_hop_trace,
  };
  return kSettings;
}

}  // namespace kesto::config
