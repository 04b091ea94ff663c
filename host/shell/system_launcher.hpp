#pragma once
#include <functional>
#include <string>

namespace kesto::shell {

// Hands an address to the system's default handler for its scheme; throws std::runtime_error with the
// system's reason when that fails.
using UrlLauncher = std::function<void(const std::string& url)>;

void open_with_system_handler(const std::string& url);

}  // namespace kesto::shell
