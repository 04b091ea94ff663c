#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::config {

struct EmbeddedEntry {
  std::string_view key;
  std::span<const std::uint8_t> stored;  // brotli-compressed bytes
};

struct CspHash {
  std::string kind;  // "script"
  std::string text;  // 'sha256-<base64>'
};

// The page's build output, compiled into the program. Entries are sorted by key.
struct EmbeddedAssets {
  std::span<const EmbeddedEntry> entries;
  std::vector<CspHash> script_hashes;
};

// Defined in the generated table.
EmbeddedAssets embedded_assets();

}  // namespace kesto::config
