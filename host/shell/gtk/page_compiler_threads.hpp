#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kesto::shell {

// Has the page's script engine compile on one background thread instead of three. Call before the first web view,
// while this is the only thread; a thread count already in the environment is left as it is.
void use_one_page_compiler_thread();

// The engine variables to set, as name and value, given the values already in the environment (null: unset).
std::vector<std::pair<std::string, std::string>> page_compiler_thread_variables(const char* fewest, const char* most);

}  // namespace kesto::shell
