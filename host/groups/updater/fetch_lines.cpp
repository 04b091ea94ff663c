#include "groups/updater/fetch_lines.hpp"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <stdexcept>

namespace kesto::groups::updater::fetch_lines {
namespace {

using Kind = HttpsFailure::Kind;

constexpr std::array<std::pair<Kind, std::string_view>, 7> kKindNames{{
    {Kind::timed_out, "timed_out"},
    {Kind::unreachable, "unreachable"},
    {Kind::http_status, "http_status"},
    {Kind::too_large, "too_large"},
    {Kind::larger_than_announced, "larger_than_announced"},
    {Kind::cut_short, "cut_short"},
    {Kind::failed, "failed"},
}};

[[noreturn]] void refuse(std::string_view line) {
  throw std::invalid_argument("not a line of the fetch helper: \"" + std::string(line.substr(0, 80)) + "\"");
}

// The word before the first space, and what follows it.
std::pair<std::string_view, std::string_view> split_word(std::string_view text) {
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), text.substr(space + 1)};
}

template <class Number>
std::optional<Number> number_of(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::uint8_t> decode_base64(std::string_view text, std::string_view line) {
  if (text.size() % 4 != 0) refuse(line);
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  const int length =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) refuse(line);
  // EVP_DecodeBlock counts the padding as zero bytes.
  std::size_t padding = 0;
  for (auto at = text.rbegin(); at != text.rend() && *at == '=' && padding < 2; ++at) ++padding;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

}  // namespace

std::string started(std::optional<std::uint64_t> content_length) {
  return "started " + (content_length ? std::to_string(*content_length) : std::string("-"));
}

std::string data(std::span<const std::uint8_t> piece) {
  std::string line = "data ";
  const std::size_t prefix = line.size();
  line.resize(prefix + (piece.size() + 2) / 3 * 4 + 1);
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(line.data() + prefix), piece.data(),
                                     static_cast<int>(piece.size()));
  line.resize(prefix + static_cast<std::size_t>(length));
  return line;
}

std::string done(long status) { return "done " + std::to_string(status); }

std::string failed(const HttpsFailure& failure) {
  std::string detail = failure.what();
  for (char& c : detail)
    if (c == '\n' || c == '\r') c = ' ';
  std::string_view kind = "failed";
  for (const auto& [each, name] : kKindNames)
    if (each == failure.kind) kind = name;
  return "failed " + std::string(kind) + " " + std::to_string(failure.status) + " " + detail;
}

Line parse(std::string_view line) {
  const auto [word, rest] = split_word(line);
  if (word == "started") {
    if (rest == "-") return Started{};
    if (const auto length = number_of<std::uint64_t>(rest)) return Started{*length};
  } else if (word == "data") {
    return Data{decode_base64(rest, line)};
  } else if (word == "done") {
    if (const auto status = number_of<long>(rest)) return Done{*status};
  } else if (word == "failed") {
    const auto [kind_name, after_kind] = split_word(rest);
    const auto [status_text, detail] = split_word(after_kind);
    const auto status = number_of<long>(status_text);
    for (const auto& [kind, name] : kKindNames)
      if (name == kind_name && status) return HttpsFailure(kind, std::string(detail), *status);
  }
  refuse(line);
}

}  // namespace kesto::groups::updater::fetch_lines
