#pragma once
#include <memory>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"

namespace kesto::groups {

// Writes the raw request body to a path the save dialog returned in this run.
class FsGroup : public CommandGroup {
 public:
  explicit FsGroup(std::shared_ptr<const AdmittedPaths> admitted);
};

}  // namespace kesto::groups
