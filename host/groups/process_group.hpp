#pragma once
#include "groups/command_group.hpp"

namespace kesto::groups {

class ProcessGroup : public CommandGroup {
 public:
  ProcessGroup();
};

// Replaces this process with a fresh start of the same executable; returns only on failure.
[[noreturn]] void restart_process();

}  // namespace kesto::groups
