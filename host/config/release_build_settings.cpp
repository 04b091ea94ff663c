#include "config/build_settings.hpp"

namespace kesto::config {

const BuildSettings& build_settings() {
  static constexpr BuildSettings settings{
      .update_endpoint =
          "https://updates.kestotypingtool.app/api/v1/update/app/{{target}}/{{arch}}/{{current_version}}",
      .update_pubkey = "",
      .updater_ca_file = "",
      .reset_verifying_key = "",  // set with the admin recovery feature
  };
  return settings;
}

}  // namespace kesto::config
