#include "shell/navigation.hpp"

#include <array>

#include "shell/bridge_wire.hpp"

namespace kesto::shell {
namespace {

constexpr std::array<std::string_view, 4> kOutsideSchemes = {"http:", "https:", "mailto:", "tel:"};

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_own_page(std::string_view uri) {
  if (!uri.starts_with(kPageOrigin)) return false;
  const std::string_view rest = uri.substr(kPageOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

NavigationVerdict decide_navigation(std::string_view uri, bool user_gesture) {
  if (is_own_page(uri)) return NavigationVerdict::load;
  for (const auto scheme : kOutsideSchemes)
    if (starts_with_ignoring_case(uri, scheme))
      return user_gesture ? NavigationVerdict::open_outside : NavigationVerdict::refuse;
  return NavigationVerdict::refuse;
}

}  // namespace kesto::shell
