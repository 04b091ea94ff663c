#pragma once
#include "groups/command_group.hpp"

namespace kesto::groups {

// Built-in: read-only questions about the window. The shell supplies the answers.
class WindowGroup : public CommandGroup {
 public:
  explicit WindowGroup(std::function<std::string()> title);
};

}  // namespace kesto::groups
