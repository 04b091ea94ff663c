#pragma once
#include <string_view>

namespace kesto::shell {

enum class NavigationVerdict { load, open_outside, refuse };

// What the window does with an address the web view is asked to show: the program's own pages load; web,
// mail and phone addresses a user clicked go to the system's handler; anything else (typed addresses,
// file: and data: addresses, a file or link dropped on the window) is refused and the page stays.
NavigationVerdict decide_navigation(std::string_view uri, bool user_gesture);

// Whether the address is one of the program's own pages (kesto://localhost/…).
bool is_own_page(std::string_view uri);

}  // namespace kesto::shell
