#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/asset_provider.hpp"
#include "shell/http_exchange.hpp"

namespace kesto::shell {

struct ServedAsset {
  std::string key;
  std::string content_type;
  std::vector<std::uint8_t> bytes;
};

// Request path (already percent-decoded) to table key: exactly one leading "/", single "/" between parts.
std::string normalise_asset_key(std::string_view path);

// The file for a request path with the fallbacks: path, path.html, path/index.html, the entry page.
std::optional<ServedAsset> serve_asset(const config::AssetProvider& assets, std::string_view path);

// The answer to a kesto:// request path as requested (percent-encoded): the file with its content type.
// A path that does not decode gets the entry page.
// Nothing when not even the entry page can be read.
std::optional<HttpResponse> asset_response(const config::AssetProvider& assets, std::string_view raw_path);

std::string content_type_for(std::string_view key, const std::vector<std::uint8_t>& bytes);

}  // namespace kesto::shell
