/*
 * Encodes bytes as unpadded base32, five bits per character, and decodes strictly, refusing any
 * text that no byte sequence could have produced. The chunk and join helpers cut such text into
 * fixed-size groups and rejoin them with dashes for display.
 */
#include "identity/base32.hpp"

namespace kesto::identity {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

std::optional<std::uint8_t> digit_value(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c - 'A');
  if (c >= '2' && c <= '7') return static_cast<std::uint8_t>(c - '2' + 26);
  return std::nullopt;
}

}  // namespace

std::string base32_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Each character carries 5 bits, rounded up: 10 bytes give (80 + 4) / 5 = 16 characters.
  text.reserve((bytes.size() * 8 + 4) / 5);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const std::uint8_t byte : bytes) {
    // Older bits slide off the top of the 32-bit buffer; only the low `bits` bits are still
    // unwritten.
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      text += kAlphabet[(buffer >> bits) & 0x1F];
    }
  }
  // Leftover bits are padded with zeros on the right: one byte leaves 3 bits, shifted up by 2 to
  // form the second character.
  if (bits > 0) text += kAlphabet[(buffer << (5 - bits)) & 0x1F];
  return text;
}

std::optional<Bytes> base32_decode(std::string_view text) {
  const std::size_t over = text.size() % 8;
  // Remainders of 1, 3 or 6 characters leave 5 or more spare bits (5, 15 - 8, 30 - 24), which the
  // encoder never produces.
  if (over == 1 || over == 3 || over == 6) return std::nullopt;
  Bytes bytes;
  bytes.reserve(text.size() * 5 / 8);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const auto value = digit_value(c);
    if (!value) return std::nullopt;
    // At most 12 unread bits are ever held (under 8 plus 5), so masking to 16 bits loses nothing.
    buffer = ((buffer << 5) | *value) & 0xFFFF;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  // Whatever did not fill a byte must be zero, or the text cannot have come from these bytes.
  if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return bytes;
}

std::vector<std::string> chunk_code(std::string_view text, std::size_t size) {
  std::vector<std::string> pieces;
  // Empty text yields no pieces.
  for (std::size_t at = 0; at < text.size(); at += size) pieces.emplace_back(text.substr(at, size));
  return pieces;
}

std::string join_code_groups(const std::vector<std::string>& pieces) {
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += '-';
    joined += pieces[i];
  }
  return joined;
}

}  // namespace kesto::identity
