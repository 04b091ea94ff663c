#include "app/command_groups.hpp"

#include "app/dispatch_command.hpp"
#include "config/app_config.hpp"
#include "groups/centre_folder_group.hpp"
#include "groups/dialog_group.hpp"
#include "groups/fs_group.hpp"
#include "groups/opener_group.hpp"
#include "groups/packs/packs_group.hpp"
#include "groups/password_group.hpp"
#include "groups/process_group.hpp"
#include "groups/sql/sql_group.hpp"
#include "groups/updater_group.hpp"
#include "shell/data_folder.hpp"
#include "shell/open_dialog.hpp"
#include "shell/save_dialog.hpp"
#include "shell/system_launcher.hpp"

namespace kesto::app {

void register_command_groups(shell::AppBuilder& builder) {
  auto admitted = std::make_shared<groups::AdmittedPaths>();
  // Recorded now: an installed update renames a new file over it, and the restart must start that file.
  const auto executable = groups::started_executable();
  auto sql = std::make_unique<groups::sql::SqlGroup>(admitted);
  // A dialog's listing may read the database files and so drop this process's locks on them: taken again after it.
  groups::sql::SqlGroup* databases = sql.get();  // owned by the router, which outlives every dialog
  builder.plugin(std::make_unique<groups::UpdaterGroup>(groups::updater_options_for(executable)))
      .plugin(std::make_unique<groups::ProcessGroup>(executable))
      .plugin(std::make_unique<groups::DialogGroup>(
          admitted, &shell::ask_save_path, &shell::ask_open_paths,
          [databases](std::function<void()> then) { databases->renew_file_locks(std::move(then)); }))
      .plugin(std::make_unique<groups::FsGroup>(admitted))
      .plugin(std::move(sql))
      .plugin(std::make_unique<groups::PasswordGroup>())
      .plugin(std::make_unique<groups::OpenerGroup>(&shell::open_with_system_handler))
      .plugin(std::make_unique<groups::CentreFolderGroup>(
          admitted, [] { return shell::app_data_folder_path(std::string(config::kAppIdentifier)); }))
      .plugin(std::make_unique<groups::packs::PacksGroup>(admitted))
      .invoke_handler(own_command_handler(admitted));
}

}  // namespace kesto::app
