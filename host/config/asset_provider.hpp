#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "config/embedded_assets.hpp"

namespace kesto::config {

// Read-only over constant data: safe to call from any thread without locking.
class AssetProvider {
 public:
  explicit AssetProvider(EmbeddedAssets assets);

  // Unpacked bytes of the file, or nothing when absent or undecodable. Nothing is cached.
  std::optional<std::vector<std::uint8_t>> read_embedded_file(std::string_view key) const;

  std::span<const EmbeddedEntry> entries() const { return assets_.entries; }
  std::vector<CspHash> script_hashes(std::string_view page_key) const;

 private:
  EmbeddedAssets assets_;
};

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stored);

}  // namespace kesto::config
