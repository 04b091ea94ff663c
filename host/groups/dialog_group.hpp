#pragma once
#include <memory>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"

namespace kesto::groups {

// The native save dialog. Every path it answers may then be written by the file group.
class DialogGroup : public CommandGroup {
 public:
  explicit DialogGroup(std::shared_ptr<AdmittedPaths> admitted);
};

}  // namespace kesto::groups
