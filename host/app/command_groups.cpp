#include "app/command_groups.hpp"

#include "app/dispatch_command.hpp"
#include "groups/dialog_group.hpp"
#include "groups/fs_group.hpp"
#include "groups/opener_group.hpp"
#include "groups/process_group.hpp"
#include "groups/sql/sql_group.hpp"
#include "groups/updater_group.hpp"

namespace kesto::app {

void register_command_groups(shell::AppBuilder& builder) {
  auto admitted = std::make_shared<groups::AdmittedPaths>();
  builder.plugin(std::make_unique<groups::UpdaterGroup>())
      .plugin(std::make_unique<groups::ProcessGroup>())
      .plugin(std::make_unique<groups::DialogGroup>(admitted))
      .plugin(std::make_unique<groups::FsGroup>(admitted))
      .plugin(std::make_unique<groups::sql::SqlGroup>())
      .plugin(std::make_unique<groups::OpenerGroup>())
      .invoke_handler(&dispatch_command);
}

}  // namespace kesto::app
