#pragma once
#include <string>

namespace kesto::shell {

// The title and first line of the message shown when the program cannot start.
inline constexpr const char* kCannotStartTitle = "Kesto Typing Tool cannot start";

// Shows `detail` in a modal error message and returns once the user has closed it. Returns false, having shown
// nothing, when there is no display to show it on.
bool show_fatal_message(const std::string& detail);

}  // namespace kesto::shell
