#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::config {

// MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD], ordered by semantic-versioning precedence
// (a pre-release sorts before its release; build metadata does not count).
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers

  static std::optional<SemanticVersion> parse(std::string_view text);
  std::string to_string() const;  // MAJOR.MINOR.PATCH[-PRERELEASE]
  std::strong_ordering operator<=>(const SemanticVersion& other) const;
  bool operator==(const SemanticVersion& other) const { return std::is_eq(*this <=> other); }
};

}  // namespace kesto::config
