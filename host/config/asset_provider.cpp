#include "config/asset_provider.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace kesto::config {

AssetProvider::AssetProvider(EmbeddedAssets assets) : assets_(std::move(assets)) {}

std::optional<std::vector<std::uint8_t>> AssetProvider::read_embedded_file(std::string_view key) const {
  const auto entries = assets_.entries;
  const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const EmbeddedEntry& e, std::string_view k) { return e.key < k; });
  if (it == entries.end() || it->key != key) return std::nullopt;
  return brotli_decompress(it->stored);
}

std::vector<CspHash> AssetProvider::script_hashes(std::string_view) const { return assets_.script_hashes; }

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stored) {
  using Decoder = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;
  Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> out(std::max<std::size_t>(stored.size(), 64));
  std::size_t available_in = stored.size();
  const std::uint8_t* next_in = stored.data();
  std::size_t produced = 0;
  for (;;) {
    std::size_t available_out = out.size() - produced;
    std::uint8_t* next_out = out.data() + produced;
    const auto result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    produced = out.size() - available_out;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    return std::nullopt;  // error, or truncated input
  }
  out.resize(produced);
  return out;
}

}  // namespace kesto::config
