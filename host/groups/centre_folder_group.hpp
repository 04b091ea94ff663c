#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"
#include "shell/thread_pool.hpp"

namespace kesto::groups {

// The centre folder: a folder (a network share, a USB stick) through which seats and the admin's PC pass packs.
// It is chosen with the folder dialog and remembered in the data folder, so it stays usable in later runs; the
// files directly inside it are then admitted like files the dialogs returned. Every command works on a thread of
// this group's own: a share that hangs holds only these calls, never the database or the typing screen.
class CentreFolderGroup : public CommandGroup {
 public:
  // `data_folder` names the folder that holds the remembered choice; asked when the group is set up.
  CentreFolderGroup(std::shared_ptr<AdmittedPaths> admitted, std::function<std::filesystem::path()> data_folder);
  ~CentreFolderGroup() override;
  void setup(const config::AppContext& context) override;

  // The file in the data folder that remembers the chosen folder.
  static constexpr const char* kRememberedName = "centre-folder.txt";

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<shell::ThreadPool> worker_;
};

}  // namespace kesto::groups
