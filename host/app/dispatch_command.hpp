#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/invocation.hpp"

namespace kesto::app {

// The program's own commands (bare names). Runs synchronously; reports whether the name was one of ours.
bool dispatch_command(const shell::Invocation& call, const shell::Responder& respond);

// Readies the backup's target: checks the name, refuses a folder and deletes whatever file is there.
// Throws CommandError with the page's text.
void prepare_backup_target(const std::string& path);

// The per-user data folder of the application (not created); throws CommandError when it cannot be found.
std::filesystem::path app_data_folder(std::string_view identifier);

struct AdminResetRequestResult {
  std::string request_code;
  std::string machine_id;
};

// One compact JSON object: `request_code`, then `machine_id`.
std::string serialize_admin_reset_request_result(const AdminResetRequestResult& result);

}  // namespace kesto::app
