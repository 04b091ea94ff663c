#pragma once
#include "groups/command_group.hpp"

namespace kesto::groups {

// Checks for and installs new versions; its commands arrive with the update feature.
class UpdaterGroup : public CommandGroup {
 public:
  UpdaterGroup() : CommandGroup("updater") {}
};

}  // namespace kesto::groups
