#include "shell/page_json.hpp"

#include <optional>

namespace kesto::shell {
namespace {

std::optional<unsigned> hex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value;
}

// The code unit of a "\uXXXX" escape starting at `at`, if there is one.
std::optional<unsigned> unicode_escape(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  return hex4(text, at + 2);
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

struct DepthExceeded {};

}  // namespace

std::string replace_lone_surrogate_escapes(std::string_view text) {
  constexpr std::size_t kEscape = 6;  // \uXXXX
  std::string out;
  std::size_t copied = 0;  // text before this index is already in `out` (when out is in use)
  bool changed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    const auto unit = unicode_escape(text, i);
    if (!unit) {
      ++i;  // any other escape: skip its second character, which may be a backslash
      continue;
    }
    if (is_high_surrogate(*unit)) {
      const auto next = unicode_escape(text, i + kEscape);
      if (next && is_low_surrogate(*next)) {
        i += 2 * kEscape - 1;
        continue;
      }
    } else if (!is_low_surrogate(*unit)) {
      i += kEscape - 1;
      continue;
    }
    if (!changed) out.reserve(text.size());
    changed = true;
    out.append(text.substr(copied, i - copied));
    out.append("\\uFFFD");
    copied = i + kEscape;
    i += kEscape - 1;
  }
  if (!changed) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

Json parse_page_json(std::string_view text, std::size_t envelope_depth) {
  const std::size_t max_depth = kMaxArgumentDepth + envelope_depth;
  const std::string repaired = replace_lone_surrogate_escapes(text);
  // The callback sees each container as it opens, with the number of containers already open around it.
  auto limit_depth = [max_depth](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        static_cast<std::size_t>(depth) >= max_depth)
      throw DepthExceeded{};
    return true;
  };
  try {
    return Json::parse(repaired, limit_depth);
  } catch (const DepthExceeded&) {
    throw PageJsonError("arguments are nested more than " + std::to_string(kMaxArgumentDepth) + " levels deep");
  } catch (const Json::exception& error) {
    throw PageJsonError(error.what());
  }
}

}  // namespace kesto::shell
