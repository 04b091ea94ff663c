#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kesto::shell {

// Decodes %XX escapes; nothing when an escape is malformed.
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace kesto::shell
