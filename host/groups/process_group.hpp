#pragma once
#include <filesystem>

#include "groups/command_group.hpp"

namespace kesto::groups {

// The file this process was started from; empty when it cannot be read. Read it at start-up: once an update has
// renamed a new file over it, /proc/self/exe names the old, deleted one.
std::filesystem::path started_executable();

class ProcessGroup : public CommandGroup {
 public:
  // `executable`: the program's file as recorded at start-up (`started_executable`).
  explicit ProcessGroup(std::filesystem::path executable);
};

// Starts `executable` as a new process with this one's environment, then ends this one; returns only on failure.
[[noreturn]] void restart_process(const std::filesystem::path& executable);

}  // namespace kesto::groups
