#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "config/json.hpp"
#include "config/semantic_version.hpp"

namespace kesto::groups::updater {

// What the update server answers for one platform:
// { "version": "0.4.0", "notes": "...", "pub_date": "2025-06-01T12:00:00Z",
//   "platforms": { "linux-x86_64": { "url": "https://...", "signature": "<base64>" } } }
// `notes` and `pub_date` may be missing; the other fields are required.
struct UpdateManifest {
  std::string version;  // as written
  config::SemanticVersion parsed_version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;        // of the new executable
  std::string signature;  // base64 of the Ed25519 signature over the update statement (update_signature.hpp)
};

// Throws CommandError with the reason when the text is not such a manifest with an entry for `platform`.
UpdateManifest parse_update_manifest(std::string_view text, const std::string& platform);

}  // namespace kesto::groups::updater
