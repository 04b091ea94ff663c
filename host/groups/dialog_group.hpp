#pragma once
#include <functional>
#include <memory>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"
#include "shell/open_dialog.hpp"
#include "shell/save_dialog.hpp"

namespace kesto::groups {

// The save and open dialogs, which the shell supplies. Every path they answer may then be used by the other groups:
// a chosen file by itself, a chosen folder for the files directly inside it. Without an open dialog, "open" is
// not offered.
class DialogGroup : public CommandGroup {
 public:
  // `after_dialog` runs once a dialog is answered, before the page hears the answer.
  DialogGroup(std::shared_ptr<AdmittedPaths> admitted, shell::SaveDialog ask_save_path,
              shell::OpenDialog ask_open_paths = {}, std::function<void()> after_dialog = {});
};

}  // namespace kesto::groups
