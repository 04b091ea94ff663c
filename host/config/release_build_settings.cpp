#include "config/build_settings.hpp"

namespace kesto::config {

const BuildSettings& build_settings() {
  static constexpr BuildSettings kSettings{
      .update_endpoint =
          "https://updates.kestotypingtool.app/api/v1/update/app/{{target}}/{{arch}}/{{current_version}}",
      .update_pubkey = "",
      .updater_ca_file = "",
      .reset_verifying_key = "772ff1d8465dfccd8ebea1a2eb1f874025774001c418a83018193a8dd9273693\r\n",
      .update_port_variable = "",
  };
  return kSettings;
}

}  // namespace kesto::config
