#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::identity {

using Bytes = std::vector<std::uint8_t>;

// RFC 4648 base32 ("A"-"Z", "2"-"7"), most significant bit first, without "=" padding.
std::string base32_encode(std::span<const std::uint8_t> bytes);

// Strict decoding: only "A"-"Z" and "2"-"7", no padding, no length that whole bytes cannot give
// (1, 3 or 6 characters over a multiple of 8), and the spare low bits of the last character zero.
std::optional<Bytes> base32_decode(std::string_view text);

// Cuts a text into pieces of `size` characters, the last one possibly shorter.
std::vector<std::string> chunk_code(std::string_view text, std::size_t size);

// Joins the pieces with "-".
std::string join_code_groups(const std::vector<std::string>& pieces);

}  // namespace kesto::identity
