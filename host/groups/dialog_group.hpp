#pragma once
#include <memory>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"
#include "shell/save_dialog.hpp"

namespace kesto::groups {

// The save dialog, which the shell supplies. Every path it answers may then be written by the file group.
class DialogGroup : public CommandGroup {
 public:
  DialogGroup(std::shared_ptr<AdmittedPaths> admitted, shell::SaveDialog ask_save_path);
};

}  // namespace kesto::groups
