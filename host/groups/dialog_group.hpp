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
  // Work done once a dialog is answered; it calls `then` when finished (on any thread), and the page hears the
  // answer only then. It must not block: it runs on the window's event loop.
  using AfterDialog = std::function<void(std::function<void()> then)>;
  DialogGroup(std::shared_ptr<AdmittedPaths> admitted, shell::SaveDialog ask_save_path,
              shell::OpenDialog ask_open_paths = {}, AfterDialog after_dialog = {});
};

}  // namespace kesto::groups
